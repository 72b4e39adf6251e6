#pragma once
// TakeScreenshot: a development aid. In a development build, pressing F saves what the window
// shows as a PNG in the screenshots folder under the user's data folder (made when missing), named
// screenshot_<n>.png with the next number that is free, and logs where it went, or that it failed.
// TakeHiResShot() asks for one shot at the end of the frame. Release builds never write.

#include "engine/object/Component.h"

#include <filesystem>
#include <string>

namespace Common::BaseLogic::Tools {

class TakeScreenshot : public engine::Component {
public:
    // Shots taken with the F key in this run.
    int countScreenShot = 0;

    void TakeHiResShot() { takeHiResShot = true; }

    // The folder the shots go to, and the next free file name in it.
    [[nodiscard]] static std::filesystem::path Folder();
    [[nodiscard]] static std::filesystem::path NextFreePath();
    // Asks for a shot of this frame; false (logged) when shots are not allowed here.
    static bool Capture();

protected:
    void update() override;
    void late_update() override;

private:
    bool takeHiResShot = false;
};

} // namespace Common::BaseLogic::Tools

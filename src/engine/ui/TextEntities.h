#pragma once
// Character references in UI texts. The localization dictionary keeps "&", "<" and ">" of its
// texts as "&amp;", "&lt;" and "&gt;" so that they show as characters and never as markup; the
// Text component decodes them (and &quot; &apos; and numeric references &#NNN; &#xHH;) when a
// text is set. Anything that is not a well-formed reference stays as written ("Q&A", "&bogus;").

#include <string>
#include <string_view>

namespace engine::ui {

// Plain decoding, for texts shown without markup.
[[nodiscard]] std::string decode_xml_entities(std::string_view text);

// Decoding for texts whose markup is read afterwards: a "<" that came from a reference is written
// so that it can never open a tag (it is followed by an empty "<b></b>" pair, which the rich-text
// reader drops), so "&lt;b&gt;" shows as "<b>" instead of turning the text bold.
[[nodiscard]] std::string decode_xml_entities_for_markup(std::string_view text);

} // namespace engine::ui

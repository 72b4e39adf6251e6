// The page's side of the game, run before the game's own code (emcc --pre-js): the data folder
// on the browser's lasting storage, and the game's log lines on the console by their level.
//
// The data folder is /data/carwash (XDG_DATA_HOME=/data), on IndexedDB: its files are read back
// before main() starts, live in memory while the game runs, and are copied to IndexedDB after
// every change the game makes (Module.carwashKeepFiles, called by the game's file layer), one copy
// at a time; a change during a copy is copied by the next. IDBFS stores all changed files of one
// copy in one IndexedDB transaction, so a reload sees each file whole, old or new.

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATA = '/data';

  // The game's log: "error: ..." and "warning: ..." lines on stderr, the rest plain. The last
  // lines are also kept, as [milliseconds since the page began loading, text], for whoever looks
  // at the page (the browser test).
  var lines = [];
  Module.carwashLines = lines;
  function keep(text) {
    lines.push([performance.now(), text]);
    if (lines.length > 2000) lines.splice(0, lines.length - 2000);
  }
  Module.print = function (text) { keep(text); console.log(text); };
  Module.printErr = function (text) {
    keep(text);
    if (/^error: /.test(text)) console.error(text);
    else if (/^warning: /.test(text)) console.warn(text);
    else console.log(text);
  };

  var storage = { copying: false, again: false, copies: 0, failure: null, ready: false };
  Module.carwashStorage = storage;

  function report(what, err) {
    if (storage.failure) return; // said once
    storage.failure = what + ': ' + (err && err.message ? err.message : String(err));
    console.error('Car Wash: ' + storage.failure);
    if (Module.onStorageFailure) Module.onStorageFailure(storage.failure);
  }

  Module.carwashKeepFiles = function () {
    if (!storage.ready) return;
    if (storage.copying) {
      storage.again = true;
      return;
    }
    storage.copying = true;
    FS.syncfs(false, function (err) {
      storage.copying = false;
      storage.copies++;
      if (storage.again) {
        // Files changed during the copy (one it listed may be gone): copy again, and judge that one.
        storage.again = false;
        Module.carwashKeepFiles();
      } else if (err) {
        report('the progress could not be stored in this browser (private mode or no space?)', err);
      }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = DATA;
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('carwash-data');
    FS.syncfs(true, function (err) {
      // Stored progress that cannot be read is never written over: this visit plays without keeping.
      if (err) report('the stored progress could not be read; this visit plays on without keeping progress', err);
      else storage.ready = true;
      removeRunDependency('carwash-data');
    });
  });
})();

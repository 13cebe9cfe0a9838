// The persistent data folder, /save, kept in the browser's storage (storage.js). It is read from storage
// before the game starts (so the models load what was saved) and written back after each save and when
// the page is hidden or left; the game writes its files there as on the desktop (a temporary file renamed
// over the old one), so a save is whole or not there.
(function () {
    'use strict';
    const storage = new SaveStorage('/save');

    // What goes wrong with the storage is told on the page (index.html's message lines, which the console
    // gets too) once for each reason, and the game plays on with saves that last until the page closes.
    const told = new Set();
    function trouble(what) {
        const text = 'Rollbomb: saves are kept only until you close this page: the browser\'s storage ' + what;
        if (!told.has(text)) {
            told.add(text);
            (Module['rollbombShowMessage'] || console.warn)(text);
        }
    }

    Module['preRun'] = (Module['preRun'] || []).concat([function () {
        FS.mkdir('/save');
        addRunDependency('rollbomb-storage');
        storage.load(function (failure) {
            // Nothing is written back in this session then: it would replace what the storage holds.
            if (failure) {
                trouble('is not available (' + failure + ')');
            }
            removeRunDependency('rollbomb-storage');
        });
    }]);

    // Writes /save back to storage when it could be read. A write the storage refuses (full, or taken
    // away) leaves it as it was; the next one writes everything since the last that it took.
    Module['rollbombSyncStorage'] = function () {
        if (!storage.usable) {
            return;
        }
        storage.store(function (failure) {
            if (failure) {
                trouble('did not take the last save (' + failure + '); what it held before is kept');
            } else if (told.size > 0) {
                told.clear();
                console.warn('Storage: the browser\'s storage takes the saves again');
            }
        });
    };
})();

// The page's life reaches the game at once, between frames: hidden is a focus loss (its saves are
// written to storage), shown again a focus gain, and leaving the page a quit. A page left that the
// browser kept for going back to comes back with its game quit: it loads again, as a new visit.
Module['postRun'] = (Module['postRun'] || []).concat([function () {
    document.addEventListener('visibilitychange', function () {
        Module['_rollbomb_page_visibility'](document.visibilityState === 'visible' ? 1 : 0);
    });
    window.addEventListener('pagehide', function () {
        Module['_rollbomb_page_leaving']();
    });
    window.addEventListener('pageshow', function (event) {
        if (event.persisted) {
            location.reload();
        }
    });
}]);

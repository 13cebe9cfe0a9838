// The persistent data folder of the browser build: /save, kept in the browser's IndexedDB. It is read
// from storage before the game starts (so the models load what was saved) and written back after each
// save and when the page is hidden; the game writes its files there as on the desktop (a temporary file
// renamed over the old one), so a save is whole or not there.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
    FS.mkdir('/save');
    try {
        FS.mount(IDBFS, {}, '/save');
    } catch (e) {
        console.warn('Storage: cannot keep saves in this browser (' + e + '); they last until the page closes');
        return;
    }
    addRunDependency('rollbomb-storage');
    FS.syncfs(true, function (error) {
        if (error) {
            console.warn('Storage: cannot read the saved games (' + error + '); starting from none');
        }
        removeRunDependency('rollbomb-storage');
    });
}]);

// Writes /save back to storage: at most one write at a time, and one more after it when saves came in
// meanwhile. Storage that is full or denied (private browsing) is logged and the game plays on.
Module['rollbombSyncStorage'] = (function () {
    let running = false;
    let again = false;
    function sync() {
        if (running) {
            again = true;
            return;
        }
        running = true;
        FS.syncfs(false, function (error) {
            running = false;
            if (error) {
                console.warn('Storage: cannot keep the save (' + error + '); it lasts until the page closes');
            }
            if (again) {
                again = false;
                sync();
            }
        });
    }
    return sync;
})();

// The page's life reaches the game at once, between frames: hidden is a focus loss (its saves are
// written to storage), shown again a focus gain, and leaving the page a quit.
Module['postRun'] = (Module['postRun'] || []).concat([function () {
    document.addEventListener('visibilitychange', function () {
        Module['_rollbomb_page_visibility'](document.visibilityState === 'visible' ? 1 : 0);
    });
    window.addEventListener('pagehide', function () {
        Module['_rollbomb_page_leaving']();
    });
}]);

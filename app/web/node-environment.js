// Under node the program sees the shell's environment (ROLLBOMB_STATE_PARTS and the like), as the
// desktop build does.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
    Object.assign(ENV, process.env);
}]);

// The kept folder (/klob-save, IndexedDB through the toolchain's IDBFS) and
// the page's notice that the game has ended; called from main.cpp.

mergeInto(LibraryManager.library, {
  $KlobStore__deps: ['$FS', '$IDBFS'],
  // The page's Play again waits for the copy the game's end started.
  $KlobStore__postset: "Module['klobWhenKept'] = function (done) { KlobStore.whenKept(done); };",
  $KlobStore: {
    folder: '/klob-save',
    file: '/klob-save/klob-config',
    closing: 'klob-config-at-close',   // localStorage key, read by pre.js
    busy: false,
    again: false,
    waiting: [],

    whenKept: function (done) {
      if (KlobStore.busy)
        KlobStore.waiting.push(done);
      else
        done();
    },

    // One copy into the store at a time; a write during one is copied after.
    sync: function () {
      if (KlobStore.busy) {
        KlobStore.again = true;
        return;
      }
      KlobStore.busy = true;
      FS.syncfs(false, function (error) {
        KlobStore.busy = false;
        if (error)
          out('Settings could not be kept in the browser');
        if (KlobStore.again) {
          KlobStore.again = false;
          KlobStore.sync();
          return;
        }
        if (Module['onConfigKept'])
          Module['onConfigKept']();
        KlobStore.waiting.splice(0).forEach(function (done) { done(); });
      });
    }
  },

  web_store_config__deps: ['$KlobStore'],
  web_store_config: function () {
    KlobStore.sync();
  },

  // A page that is going away has no time for the comparison a sync makes
  // first: the file goes into the store in one transaction, opened now. The
  // browser may still drop that transaction with the page, so the file is
  // also left in localStorage, which is written at once; the next start
  // takes it from there (pre.js).
  web_store_config_now__deps: ['$KlobStore', '$IDBFS', '$FS'],
  web_store_config_now: function () {
    try {
      var text = FS.readFile(KlobStore.file, {encoding: 'utf8'});
      localStorage.setItem(KlobStore.closing, JSON.stringify({time: Date.now(), text: text}));
    } catch (e) {
      // no localStorage here: the transaction alone
    }
    var db = IDBFS.dbs[KlobStore.folder];
    if (!db)
      return;
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      IDBFS.loadLocalEntry(KlobStore.file, function (error, entry) {
        if (!error)
          IDBFS.storeRemoteEntry(store, KlobStore.file, entry, function () {});
      });
      if (transaction.commit)
        transaction.commit();
    } catch (e) {
      out('Settings could not be kept in the browser');
    }
  },

  web_game_ended: function () {
    if (Module['onGameEnded'])
      Module['onGameEnded']();
  }
});

// klob-config as the browser's IndexedDB holds it now, or null: an
// expression giving a promise, evaluated in the page by web_test.py and by
// firefox.js.
new Promise(function (done) {
  var open = indexedDB.open('/klob-save');
  open.onerror = function () { done(null); };
  open.onsuccess = function () {
    var get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
              .get('/klob-save/klob-config');
    get.onsuccess = function () {
      open.result.close();
      done(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  };
})

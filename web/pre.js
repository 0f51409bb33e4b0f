// Runs before the game's main: the working directory with media/ and
// klob-config, the folder the browser keeps, the sound effects decoded while
// the media are unpacked, and the keys left to the browser.

// The images and the sounds are decoded below (IMG_Load and the mixer take
// them from there); the toolchain's own <img>/<audio> preloading stays off.
Module['noImageDecoding'] = true;
Module['noAudioDecoding'] = true;

var KLOB_HOME = '/klob';
var KLOB_SAVE = '/klob-save';
var KLOB_CONFIG = 'klob-config';
var KLOB_CLOSING = 'klob-config-at-close';

// Each file handed to the browser's decoders in a task of its own, rather
// than all in the one that unpacks the media.
function klobLater(work) {
  setTimeout(work, 0);
}

// The effects, decoded before main runs, by file name (see mixer.js).
Module['klobSounds'] = {};

// Decoding needs no running audio: an offline context decodes before the
// page has been allowed to play sound.
Module['klobDecoder'] = function () {
  if (!Module['klobOfflineContext']) {
    var Offline = typeof OfflineAudioContext != 'undefined' ? OfflineAudioContext
                : typeof webkitOfflineAudioContext != 'undefined' ? webkitOfflineAudioContext : null;
    if (!Offline) return null;
    try {
      Module['klobOfflineContext'] = new Offline(2, 1, 44100);
    } catch (e) {
      return null;
    }
  }
  return Module['klobOfflineContext'];
};

// The SDL layer reads a surface's canvas back when it locks the surface
// (its IMG_Load does, for an image the page has not decoded: files.js);
// canvases that say so are read faster, and Chromium keeps its advice
// about it out of the console.
if (typeof HTMLCanvasElement != 'undefined') {
  var klobGetContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (type === '2d')
      attributes = Object.assign({willReadFrequently: true}, attributes);
    return klobGetContext.call(this, type, attributes);
  };
}

Module['preloadPlugins'] = Module['preloadPlugins'] || [];
Module['preloadPlugins'].push({
  'canHandle': function (name) {
    return /\.wav$/i.test(name);
  },
  'handle': function (bytes, name, onload) {
    var decoder = Module['klobDecoder']();
    if (!decoder) {
      onload(bytes);
      return;
    }
    klobLater(function () {
      // decodeAudioData takes the buffer over: it gets a copy.
      var copy = bytes.slice().buffer;
      decoder.decodeAudioData(copy, function (buffer) {
        Module['klobSounds'][name] = buffer;
        onload(bytes);
      }, function () {
        onload(bytes);
      });
    });
  }
});

// The images, decoded by the browser as the media are unpacked (away from
// the page's thread), each into the bitmap IMG_Load takes for that file;
// the start-up then only copies them, in a shorter task. An image the
// browser does not decode so is left to IMG_Load's own decoder.
Module['preloadPlugins'].push({
  'canHandle': function (name) {
    return /\.png$/i.test(name) && typeof createImageBitmap == 'function';
  },
  'handle': function (bytes, name, onload) {
    klobLater(function () {
      var blob = new Blob([bytes], {type: 'image/png'});
      createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then(function (bitmap) {
        Module['preloadedImages'][name] = bitmap;
        onload(bytes);
      }, function () {
        onload(bytes);
      });
    });
  }
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  try {
    FS.mkdir(KLOB_HOME);
  } catch (e) {
    // made by the media package
  }
  FS.mkdir(KLOB_SAVE);
  FS.mount(IDBFS, {}, KLOB_SAVE);
  FS.chdir(KLOB_HOME);

  addRunDependency('klob-save');
  FS.syncfs(true, function (error) {
    if (error)
      out('Browser storage could not be read: settings will not be kept');
    // WriteConfig writes through the link into the kept folder; the file
    // has to exist for the link to be followed. An empty file reads as no
    // settings at all, as a missing one does.
    var saved = KLOB_SAVE + '/' + KLOB_CONFIG;
    var stored = FS.analyzePath(saved).exists ? FS.stat(saved).mtime.getTime() : 0;
    if (!stored)
      FS.writeFile(saved, '');
    FS.symlink(saved, KLOB_HOME + '/' + KLOB_CONFIG);
    if (klobTakeClosingCopy(saved, stored)) {
      FS.syncfs(false, function () {
        removeRunDependency('klob-save');
      });
    } else {
      removeRunDependency('klob-save');
    }
  });
});

// The file as a page that closed last left it (storage.js), where that is
// newer than the stored one: the store may have lost the last write.
function klobTakeClosingCopy(saved, stored) {
  var copy = null;
  try {
    copy = JSON.parse(localStorage.getItem(KLOB_CLOSING));
    localStorage.removeItem(KLOB_CLOSING);
  } catch (e) {
    return false;
  }
  if (!copy || typeof copy.text != 'string' || !(copy.time > stored))
    return false;
  FS.writeFile(saved, copy.text);
  return true;
}

// Leaving the page is closing the game's window (see main.cpp).
Module['onRuntimeInitialized'] = function () {
  window.addEventListener('pagehide', function () {
    try {
      Module['_klob_page_closing']();
    } catch (e) {
      // a game that stopped with an error has nothing left to save
    }
  });
};

// Keys the game hears: those pressed while its canvas has the focus, but
// for the ones the browser keeps: Tab and Shift+Tab, which move the focus
// through the page, the function keys (reload, full screen, developer
// tools) and Ctrl or Cmd with a character (reload, close, zoom, ...).
// Elsewhere on the page the keys are the page's (scrolling, the buttons).
// A key the game heard go down it hears come up, wherever the focus is by
// then; when the canvas loses the focus, every key it holds comes up.
function klobBrowserKey(event) {
  if (event.key === 'Tab' || /^F\d+$/.test(event.key))
    return true;
  return (event.ctrlKey || event.metaKey) && event.key.length === 1 && event.key !== ' ';
}

// Key code: location, of each key down that the game heard.
var klobKeysHeld = {};

Module['keyboardListeningElement'] = {
  addEventListener: function (type, listener) {
    var canvas = Module['canvas'];
    document.addEventListener(type, function (event) {
      if (type === 'keyup') {
        if (event.keyCode in klobKeysHeld) {
          delete klobKeysHeld[event.keyCode];
          listener(event);
        }
        return;
      }
      if (document.activeElement !== canvas || klobBrowserKey(event))
        return;
      if (type === 'keydown')
        klobKeysHeld[event.keyCode] = event.location;
      listener(event);
    });
    if (type !== 'keyup')
      return;
    canvas.addEventListener('blur', function () {
      for (var code in klobKeysHeld)
        listener({type: 'keyup', keyCode: +code, location: klobKeysHeld[code], preventDefault: function () {}});
      klobKeysHeld = {};
    });
  }
};

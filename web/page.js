// The page around the game: the touch controls, the game's canvas as one
// stop of the keyboard's focus, full screen, the notice over the game, the
// game's console lines, and the service worker that keeps the game for
// playing offline. The layout is layout.js's, the live region status.js's.
(function () {
  'use strict';

  var VERSION = '@KLOB_VERSION@';
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var screenBox = document.getElementById('screen');
  var notice = document.getElementById('notice');
  var stage = document.getElementById('stage');

  // The notice over the game; one that ends the game has the focus on its
  // button, so that Return or Space (or a tap) starts the game again.
  function show(text, again) {
    notice.textContent = text;
    notice.hidden = false;
    if (!again)
      return;
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Play again';
    button.addEventListener('click', function () {
      button.disabled = true;
      // The settings the game wrote as it ended go into the store first
      // (a store that does not answer is not waited for long).
      var reload = function () { location.reload(); };
      if (Module.klobWhenKept)
        Module.klobWhenKept(reload);
      setTimeout(reload, Module.klobWhenKept ? 2000 : 0);
    });
    notice.appendChild(button);
    button.focus();
    if (window.klobSay)
      klobSay(text + ' Play again: press Return.');
  }

  // Keys reach the game while its canvas has the focus (pre.js): a click or
  // a touch on the game gives it the focus, as it has when the page opens.
  canvas.addEventListener('pointerdown', function () {
    canvas.focus({preventScroll: true});
  });

  // ---------------------------------------------------------- controls

  // Each button presses while a finger (or the pointer) is on it; every
  // finger counts on its own.
  Array.prototype.forEach.call(document.querySelectorAll('[data-control]'), function (button) {
    var name = button.getAttribute('data-control');
    var pointers = {};
    var count = 0;
    function press(e) {
      e.preventDefault();
      if (pointers[e.pointerId])
        return;
      pointers[e.pointerId] = true;
      if (count++ === 0) {
        button.classList.add('pressed');
        if (window.Module && Module.klobControl)
          Module.klobControl(name, true);
      }
      try {
        button.setPointerCapture(e.pointerId);
      } catch (err) {
        // a pointer that is already gone
      }
    }
    function release(e) {
      if (!pointers[e.pointerId])
        return;
      delete pointers[e.pointerId];
      if (--count === 0) {
        button.classList.remove('pressed');
        if (window.Module && Module.klobControl)
          Module.klobControl(name, false);
      }
    }
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // No emulated mouse, double-tap zoom, long-press menu or focus.
    button.addEventListener('touchstart', function (e) { e.preventDefault(); }, {passive: false});
    button.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    // A keyboard's Return or Space on a focused button: a press and a
    // release.
    button.addEventListener('click', function (e) {
      e.preventDefault();
      if (e.detail !== 0 || !window.Module || !Module.klobControl)
        return;
      Module.klobControl(name, true);
      setTimeout(function () { Module.klobControl(name, false); }, 100);
    });
  });

  // Nothing over the game scrolls the page or opens a menu.
  stage.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('wheel', function (e) { e.preventDefault(); }, {passive: false});
  screenBox.addEventListener('wheel', function (e) { e.preventDefault(); }, {passive: false});
  canvas.addEventListener('auxclick', function (e) { e.preventDefault(); });

  // -------------------------------------------------------- full screen

  var fullscreen = document.getElementById('fullscreen');
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  if (!canFullscreen)
    fullscreen.hidden = true;
  fullscreen.addEventListener('click', function () {
    // Back to the game, which has the keys.
    canvas.focus({preventScroll: true});
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var request = root.requestFullscreen ? root.requestFullscreen({navigationUI: 'hide'})
                                         : root.webkitRequestFullscreen();
    Promise.resolve(request).then(function () {
      // Where the browser lets a page hold the screen sideways.
      if (klobLayout.touch() && screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
    }).catch(function () {
      // full screen or the orientation refused: the page stays as it is
    });
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  });

  // ----------------------------------------------------------- the game

  // The game prints its progress and the screen it is on, the latter
  // every frame: a line the same as the one before is counted, not
  // printed again.
  var last = null, repeats = 0;
  function print(text) {
    if (text === last) {
      repeats++;
      return;
    }
    if (repeats)
      console.log('(' + repeats + ' more of the line before)');
    last = text;
    repeats = 0;
    console.log(text);
  }

  var cacheName = 'klob-' + VERSION;

  window.Module = {
    canvas: canvas,
    print: print,
    printErr: function (text) { console.warn(text); },
    // Every file with the build's version, so that no cache mixes builds.
    locateFile: function (path, prefix) {
      return (prefix || '') + path + '?v=' + VERSION;
    },
    setStatus: function (text) {
      if (!text)
        return;
      var m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      show(m ? 'Loading\u2026 ' + Math.round(100 * m[1] / m[2]) + '%' : text.replace('...', '\u2026'));
    },
    // A music track fetched before the service worker was there is kept
    // for the next, offline, visit all the same.
    klobKeep: function (url, response) {
      if (window.caches)
        caches.open(cacheName).then(function (cache) { return cache.put(url, response); })
          .catch(function () {});
    },
    onGameEnded: function () { show('KLOB has ended.', true); },
    onAbort: function () { show('KLOB stopped with an error (see the console).', true); }
  };

  // The game is fetched and run once the page has been painted: the page
  // shows at once, the game as soon as it can. Its code and data are
  // fetched beside its script rather than after it.
  function preload(file, kind, type) {
    var link = document.createElement('link');
    link.rel = 'preload';
    link.href = file + '?v=' + VERSION;
    link.as = kind;
    if (type)
      link.type = type;
    if (kind === 'fetch')
      link.crossOrigin = 'anonymous';
    document.head.appendChild(link);
  }

  function run() {
    preload('klob.wasm', 'fetch', 'application/wasm');
    preload('klob.data', 'fetch');
    var script = document.createElement('script');
    script.src = 'klob.js?v=' + VERSION;
    script.onerror = function () {
      show('KLOB could not be loaded. Check the connection, then try again.', true);
    };
    document.body.appendChild(script);
  }
  // At the first contentful paint, as the browser reports it (or at the
  // next frame where it does not, and at the latest after a second: a page
  // opened behind another tab paints nothing).
  var ran = false;
  function runOnce() {
    if (!ran) {
      ran = true;
      setTimeout(run, 0);
    }
  }
  var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
  if (types && types.indexOf('paint') >= 0) {
    new PerformanceObserver(function (list, observer) {
      if (list.getEntriesByName('first-contentful-paint').length) {
        observer.disconnect();
        runOnce();
      }
    }).observe({type: 'paint', buffered: true});
    setTimeout(runOnce, 1000);
  } else {
    requestAnimationFrame(runOnce);
  }

  // The title is up at the first frame after the start-up.
  function started() {
    if (!window.Module.calledRun) {
      requestAnimationFrame(started);
      return;
    }
    notice.hidden = true;
    // The game has the focus as it starts (the canvas's autofocus may not
    // have been applied), unless the visitor has moved it meanwhile.
    if (!document.activeElement || document.activeElement === document.body)
      canvas.focus({preventScroll: true});
    requestAnimationFrame(function () {
      window.klobTitleAt = performance.now();
      keepOffline();
    });
  }
  requestAnimationFrame(started);

  function keepOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:')
      return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('The game cannot be kept for offline play here: ' + e.message);
    });
  }
})();

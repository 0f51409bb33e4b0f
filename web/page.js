// The page around the game: its size on any screen, the touch controls,
// full screen, the notice over the game, the game's console lines, and the
// service worker that keeps the game for playing offline.
(function () {
  'use strict';

  var VERSION = '@KLOB_VERSION@';
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var screenBox = document.getElementById('screen');
  var notice = document.getElementById('notice');
  var stage = document.getElementById('stage');
  var aside = document.querySelector('aside');
  var help = document.getElementById('help');
  var tools = document.getElementById('tools');
  var pause = document.getElementById('pause');
  var pauseSlot = document.getElementById('pause-slot');

  function show(text, withButton) {
    notice.textContent = text;
    if (withButton) {
      var again = document.createElement('button');
      again.textContent = 'Play again';
      again.addEventListener('click', function () { location.reload(); });
      notice.appendChild(again);
    }
    notice.hidden = false;
  }

  // ------------------------------------------------------------ layout

  function touchDevice() {
    return navigator.maxTouchPoints > 0 || 'ontouchstart' in window ||
           (window.matchMedia && matchMedia('(any-pointer: coarse)').matches);
  }

  var touch = touchDevice();
  help.open = !touch;
  document.getElementById('more').addEventListener('click', function () {
    help.open = true;
  });

  function viewport() {
    var v = window.visualViewport;
    return {width: v ? v.width : window.innerWidth, height: v ? v.height : window.innerHeight};
  }

  // Screen pixels per game pixel: whole device pixels where at least two
  // fit, so that every game pixel is the same size; below that the largest
  // size that fits, still drawn without smoothing.
  function scaleFor(width, height) {
    var ratio = window.devicePixelRatio || 1;
    var whole = Math.floor(Math.min(width * ratio / 320, height * ratio / 240));
    if (whole >= 2)
      return whole / ratio;
    return Math.max(0.25, Math.min(width / 320, height / 240));
  }

  function fit() {
    var v = viewport();
    var landscape = v.width > v.height;
    root.classList.toggle('touch', touch);
    root.classList.toggle('landscape', touch && landscape);
    root.classList.toggle('portrait', touch && !landscape);
    if (touch && landscape) {
      if (pause.parentNode !== pauseSlot)
        pauseSlot.appendChild(pause);
    } else if (pause.parentNode !== tools) {
      tools.appendChild(pause);
    }
    var width, height;
    var main = getComputedStyle(document.querySelector('main'));
    var room = {
      width: v.width - parseFloat(main.paddingLeft) - parseFloat(main.paddingRight),
      height: v.height - parseFloat(main.paddingTop) - parseFloat(main.paddingBottom)
    };
    if (touch && landscape) {
      // Between the two columns of controls, the whole height.
      var side = Math.max(document.getElementById('dpad').offsetWidth,
                          document.getElementById('buttons').offsetWidth, tools.offsetWidth);
      width = room.width - 2 * side - 2 * 12 - 4;
      height = room.height;
    } else if (touch) {
      // Above the controls, the whole width.
      var below = Math.max(document.getElementById('dpad').offsetHeight,
                           document.getElementById('buttons').offsetHeight);
      width = room.width;
      height = room.height - 8 - tools.offsetHeight - below -
               document.getElementById('more').offsetHeight - 3 * 14;
    } else {
      // Beside the text where that gives two screen pixels a game pixel or
      // more; above it (the row wraps by itself) where only that does.
      var pad = 32, gap = 24;
      var full = {width: v.width - pad, height: v.height - pad - tools.offsetHeight - 10};
      var beside = scaleFor(full.width - aside.offsetWidth - gap, full.height);
      var above = scaleFor(full.width, full.height);
      var ratio = window.devicePixelRatio || 1;
      screenBox.style.setProperty('--scale', beside * ratio >= 2 ? beside : Math.max(beside, above));
      return;
    }
    screenBox.style.setProperty('--scale', scaleFor(width, height));
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.visualViewport)
    window.visualViewport.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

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
    button.addEventListener('click', function (e) { e.preventDefault(); });
  });

  // The first touch anywhere shows the controls, on a device that did not
  // say it has a touch screen.
  window.addEventListener('touchstart', function () {
    if (!touch) {
      touch = true;
      fit();
    }
  }, {passive: true, capture: true});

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
    fullscreen.blur();
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var request = root.requestFullscreen ? root.requestFullscreen({navigationUI: 'hide'})
                                         : root.webkitRequestFullscreen();
    Promise.resolve(request).then(function () {
      // Where the browser lets a page hold the screen sideways.
      if (touch && screen.orientation && screen.orientation.lock)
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

  // The title is up at the first frame after the start-up.
  function started() {
    if (!window.Module.calledRun) {
      requestAnimationFrame(started);
      return;
    }
    notice.hidden = true;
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

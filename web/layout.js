// The page's size on any screen: the touch layout where there is a touch
// screen, the game scaled by whole device pixels to the room beside or
// above the page's other parts, and How to play open on a desktop. This
// script is built into index.html, at the end of its body: it runs before
// the first paint, which shows the final layout. page.js reads klobLayout.
(function () {
  'use strict';

  var root = document.documentElement;
  var screenBox = document.getElementById('screen');
  var aside = document.querySelector('aside');
  var help = document.getElementById('help');
  var tools = document.getElementById('tools');
  var pause = document.getElementById('pause');
  var pauseSlot = document.getElementById('pause-slot');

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

  // The page's classes are set before anything is measured, so that a fit
  // lays the page out once: the orientation comes from a media query,
  // which needs no layout.
  function fit() {
    var landscape = window.matchMedia ? matchMedia('(orientation: landscape)').matches
                                      : window.innerWidth > window.innerHeight;
    root.classList.toggle('touch', touch);
    root.classList.toggle('landscape', touch && landscape);
    root.classList.toggle('portrait', touch && !landscape);
    if (touch && landscape) {
      if (pause.parentNode !== pauseSlot)
        pauseSlot.appendChild(pause);
    } else if (pause.parentNode !== tools) {
      tools.appendChild(pause);
    }
    var v = viewport();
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
  // Shown from here on (the style keeps the page hidden until now).
  root.classList.add('laid-out');

  // The first touch anywhere shows the controls, on a device that did not
  // say it has a touch screen.
  window.addEventListener('touchstart', function () {
    if (!touch) {
      touch = true;
      fit();
    }
  }, {passive: true, capture: true});

  window.klobLayout = {
    touch: function () { return touch; }
  };
})();

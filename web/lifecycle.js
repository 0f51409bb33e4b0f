// A page that is hidden (another tab, the phone's home button) as a window
// the player has left: play is paused as ESC pauses it, the game's clock
// stands still until the page is shown again, and the sound is suspended.
// A page that is left is not the window closed: the settings are saved on
// pagehide (pre.js), and the page keeps no unload listener, which would
// keep it out of the browser's back/forward cache.

mergeInto(LibraryManager.library, {
  $KlobPage__deps: ['$SDL'],
  $KlobPage__postset: 'KlobPage.install();',
  $KlobPage: {
    PLAY: 1,
    hiddenSince: 0,   // Date.now() when hidden, 0 while shown
    hiddenFor: 0,     // milliseconds hidden in all
    audioWasRunning: false,

    // Time hidden before the game started does not count.
    now: function () {
      var start = SDL.startTime;
      var t = KlobPage.hiddenSince ? Math.max(KlobPage.hiddenSince, start) : Date.now();
      return t - start - KlobPage.hiddenFor;
    },

    hide: function () {
      if (KlobPage.hiddenSince)
        return;
      if (Module['klobReleaseControls'])
        Module['klobReleaseControls']();
      var screen = -1;
      try {
        screen = Module['_klob_screen']();
      } catch (e) {
        // not started yet, or stopped
      }
      // The ESC of the keyboard, read by the first frame after the page is
      // shown again, at the time the page was hidden.
      if (screen === KlobPage.PLAY) {
        SDL.events.push({type: 'keydown', keyCode: 27, location: 0});
        SDL.events.push({type: 'keyup', keyCode: 27, location: 0});
      }
      KlobPage.hiddenSince = Date.now();
      var context = SDL.audioContext;
      KlobPage.audioWasRunning = !!context && context.state === 'running';
      if (KlobPage.audioWasRunning)
        context.suspend();
    },

    show: function () {
      if (!KlobPage.hiddenSince)
        return;
      if (SDL.startTime !== null)
        KlobPage.hiddenFor += Date.now() - Math.max(KlobPage.hiddenSince, SDL.startTime);
      KlobPage.hiddenSince = 0;
      if (KlobPage.audioWasRunning && SDL.audioContext)
        SDL.audioContext.resume();
      KlobPage.audioWasRunning = false;
    },

    // The toolchain's SDL_Init listens for unload to end the game: a page
    // restored from the back/forward cache is to play on. The listener is
    // kept from being added at all, as Chromium reports the adding as the
    // use of a deprecated API; once it has been turned away, the window's
    // own addEventListener is back.
    dropUnload: function () {
      var add = window.addEventListener;
      window.addEventListener = function (type, listener, options) {
        if (type === 'unload' && listener === SDL.receiveEvent) {
          window.addEventListener = add;
          return;
        }
        return add.call(this, type, listener, options);
      };
    },

    install: function () {
      if (typeof document == 'undefined')
        return;
      KlobPage.dropUnload();
      document.addEventListener('visibilitychange', function () {
        if (document.hidden)
          KlobPage.hide();
        else
          KlobPage.show();
      });
      // A frozen page is hidden first; these come along in case not.
      document.addEventListener('freeze', KlobPage.hide);
      document.addEventListener('resume', function () {
        if (!document.hidden)
          KlobPage.show();
      });
      Module['klobTicks'] = function () { return KlobPage.now() | 0; };
    }
  },

  SDL_GetTicks__deps: ['$KlobPage'],
  SDL_GetTicks: function () {
    return KlobPage.now() | 0;
  }
});

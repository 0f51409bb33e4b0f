// The page's other inputs as the game's events: the on-screen buttons of a
// touch screen, game pads through the Gamepad API, and the mouse reduced to
// what a desktop window gives the game (no wheel, the left button only).

mergeInto(LibraryManager.library, {
  $KlobInput__deps: ['$SDL'],
  $KlobInput__postset: 'KlobInput.install();',
  $KlobInput: {
    PLAY: 1,

    // What each on-screen button does: a piece binding during play (its
    // index, -1 for none) and an SDL key on the menus (the arrows), a key
    // everywhere (Return, Esc), or one of the handheld's joystick buttons
    // where that is exactly the same action (the rotations).
    controls: {
      'left':   {play: 0, menu: 1024 + 80},
      'right':  {play: 1, menu: 1024 + 79},
      'down':   {play: 2, menu: 1024 + 81},
      'up':     {play: -1, menu: 1024 + 82},
      'cw':     {button: 3},
      'ccw':    {button: 4},
      'select': {key: 13},
      'pause':  {key: 27}
    },

    held: {},         // control name: the event that released it
    domKeys: null,    // SDL key code: DOM key event fields

    // The DOM key event that the browser's SDL reads as SDL key code sym.
    domKey: function (sym) {
      if (!KlobInput.domKeys) {
        KlobInput.domKeys = {};
        for (var location = 2; location >= 0; location -= 2) {
          for (var code = 1; code < 256; code++) {
            var e = {keyCode: code, location: location};
            KlobInput.domKeys[SDL.lookupKeyCodeForEvent(e)] = e;
          }
        }
      }
      return KlobInput.domKeys[sym] || null;
    },

    screen: function () {
      try {
        return Module['_klob_screen']();
      } catch (e) {
        return -1;
      }
    },

    keyEvent: function (type, dom) {
      return {type: type, keyCode: dom.keyCode, location: dom.location, klobSynthetic: true};
    },

    buttonEvent: function (type, button) {
      return {type: type, index: 0, button: button};
    },

    // An on-screen button pressed (down) or let go. The release sends
    // what the press chose, whatever screen the game is on by then.
    control: function (name, down) {
      var c = KlobInput.controls[name];
      if (!c)
        return;
      if (!down) {
        var release = KlobInput.held[name];
        delete KlobInput.held[name];
        if (release)
          SDL.events.push(release);
        return;
      }
      if (KlobInput.held[name])
        return;
      if (c.button !== undefined) {
        SDL.events.push(KlobInput.buttonEvent('joystick_button_down', c.button));
        KlobInput.held[name] = KlobInput.buttonEvent('joystick_button_up', c.button);
        return;
      }
      var sym = c.key;
      if (sym === undefined) {
        if (KlobInput.screen() === KlobInput.PLAY)
          sym = c.play >= 0 ? Module['_klob_binding'](c.play) : 0;
        else
          sym = c.menu;
      }
      var dom = sym ? KlobInput.domKey(sym) : null;
      if (!dom)
        return;
      SDL.events.push(KlobInput.keyEvent('keydown', dom));
      KlobInput.held[name] = KlobInput.keyEvent('keyup', dom);
    },

    releaseAll: function () {
      for (var name in KlobInput.held)
        KlobInput.control(name, false);
      for (var i in KlobInput.pads)
        KlobInput.release(KlobInput.pads[i]);
    },

    // ------------------------------------------------------------ pads

    // The standard mapping's buttons by the handheld's numbers: face
    // buttons left, bottom, right, top; shoulders; Start; the d-pad.
    PAD_BUTTONS: [[2, 0], [0, 1], [1, 2], [3, 3], [4, 4], [5, 5], [9, 6],
                  [12, 100], [13, 101], [14, 102], [15, 103]],
    pads: {},         // gamepad index: what was last seen of it
    polledAt: -1,

    pressed: function (b) {
      return !!b && (typeof b == 'object' ? b.pressed : b > 0.5);
    },

    // Centred within the game's dead zone it reads as 0.
    axisValue: function (v) {
      v = +v || 0;
      return v > 1 ? 1 : v < -1 ? -1 : v;
    },

    // Each frame: every pad with the standard mapping, connected at any
    // time, sends its changes as joystick 0 (the one the game reads).
    poll: function () {
      var now = Date.now();
      if (now === KlobInput.polledAt)
        return;
      KlobInput.polledAt = now;
      if (typeof navigator == 'undefined' || !navigator.getGamepads)
        return;
      var list;
      try {
        list = navigator.getGamepads() || [];
      } catch (e) {
        return;
      }
      var seen = {};
      for (var i = 0; i < list.length; i++) {
        var pad = list[i];
        if (!pad || pad.connected === false || pad.mapping !== 'standard')
          continue;
        seen[pad.index] = true;
        var last = KlobInput.pads[pad.index];
        if (!last) {
          last = KlobInput.pads[pad.index] = {buttons: {}, axes: [0, 0]};
          out('pad ' + pad.index + ': ' + pad.id);
        }
        KlobInput.PAD_BUTTONS.forEach(function (m) {
          var down = KlobInput.pressed(pad.buttons[m[0]]);
          if (down !== !!last.buttons[m[1]]) {
            last.buttons[m[1]] = down;
            SDL.events.push(KlobInput.buttonEvent(down ? 'joystick_button_down' : 'joystick_button_up', m[1]));
          }
        });
        for (var axis = 0; axis < 2; axis++) {
          var value = KlobInput.axisValue(pad.axes && pad.axes[axis]);
          if (value !== last.axes[axis]) {
            last.axes[axis] = value;
            SDL.events.push({type: 'joystick_axis_motion', index: 0, axis: axis, value: value});
          }
        }
      }
      for (var index in KlobInput.pads) {
        if (!seen[index]) {
          KlobInput.release(KlobInput.pads[index]);
          delete KlobInput.pads[index];
        }
      }
    },

    // A pad that goes away lets go of what it held.
    release: function (last) {
      for (var b in last.buttons) {
        if (last.buttons[b])
          SDL.events.push(KlobInput.buttonEvent('joystick_button_up', +b));
        last.buttons[b] = false;
      }
      for (var axis = 0; axis < 2; axis++) {
        if (last.axes[axis] !== 0)
          SDL.events.push({type: 'joystick_axis_motion', index: 0, axis: axis, value: 0});
        last.axes[axis] = 0;
      }
    },

    // ----------------------------------------------------------- mouse

    // The wheel and the right and middle buttons never reach the game, and
    // the wheel does not scroll the page either.
    install: function () {
      var receive = SDL.receiveEvent;
      SDL.receiveEvent = function (event) {
        switch (event.type) {
          case 'wheel': case 'mousewheel': case 'DOMMouseScroll':
            event.preventDefault();
            return;
          case 'mousedown': case 'mouseup':
            if (event.button !== 0) {
              event.preventDefault();
              return;
            }
            break;
        }
        return receive(event);
      };
      // Pads are read here, whenever they were connected.
      SDL.queryJoysticks = function () {};
      Module['klobControl'] = KlobInput.control;
      Module['klobReleaseControls'] = KlobInput.releaseAll;
    }
  },

  SDL_PollEvent__deps: ['$KlobKeys', '$KlobInput', '$SDL'],
  SDL_PollEvent: function (ptr) {
    KlobInput.poll();
    KlobKeys.pump();
    return SDL.pollEvent(ptr);
  }
});

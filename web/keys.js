// The browser's SDL keyboard as SDL 1.2 has it: key names and key repeat.
// The toolchain's SDL names every key "unknown key", leaves
// SDL_EnableKeyRepeat undone and passes on the browser's own repeats at the
// system's rate.

mergeInto(LibraryManager.library, {
  $KlobKeys__deps: ['$SDL', 'SDL_GetTicks'],
  $KlobKeys: {
    // SDL 1.2's names, by the key codes the browser's SDL reports: ASCII
    // for characters, 1024 + scan code for the other keys.
    names: {
      8: 'backspace', 9: 'tab', 13: 'return', 27: 'escape', 32: 'space', 127: 'delete',
      316: 'print screen',
      1081: 'caps lock', 1095: 'scroll lock', 1096: 'pause', 1097: 'insert', 1098: 'home',
      1099: 'page up', 1101: 'end', 1102: 'page down', 1103: 'right', 1104: 'left',
      1105: 'down', 1106: 'up', 1107: 'numlock', 1108: '[/]', 1109: '[*]', 1110: '[-]',
      1111: '[+]', 1112: 'enter', 1122: '[0]', 1123: '[.]', 1125: 'menu',
      1248: 'left ctrl', 1249: 'left shift', 1250: 'left alt', 1251: 'left super',
      1252: 'right ctrl', 1253: 'right shift', 1254: 'right alt', 1255: 'right super'
    },

    name: function (key) {
      var name = KlobKeys.names[key];
      if (name)
        return name;
      if (key > 32 && key < 127)
        return String.fromCharCode(key);
      if (key >= 1024 + 58 && key <= 1024 + 69)
        return 'f' + (key - 1024 - 57);
      if (key >= 1024 + 104 && key <= 1024 + 106)
        return 'f' + (key - 1024 - 91);
      if (key >= 1024 + 89 && key <= 1024 + 97)
        return '[' + (key - 1024 - 88) + ']';
      return 'unknown key';
    },

    strings: {},

    // Modifiers and lock keys do not repeat.
    repeats: function (key) {
      return !(key === 1024 + 57 || key === 1024 + 71 || key === 1024 + 83 ||
               (key >= 1024 + 224 && key <= 1024 + 231));
    },

    delay: 0,
    interval: 0,
    held: null,      // the key event that repeats
    heldKey: 0,
    firstTime: false,
    timestamp: 0,

    ticks: function () {
      return _SDL_GetTicks();
    },

    // As SDL 1.2's event pump: new key events set the repeating key as they
    // arrive, and a key held past the delay is sent again once per interval.
    pump: function () {
      var events = SDL.events;
      for (var i = 0; i < events.length; i++) {
        var e = events[i];
        if (typeof e != 'object' || (e.type !== 'keydown' && e.type !== 'keyup') || e.klobSeen)
          continue;
        if (e.type === 'keydown' && e.repeat) {
          events.splice(i--, 1);
          continue;
        }
        e.klobSeen = true;
        var key = SDL.lookupKeyCodeForEvent(e);
        if (e.type === 'keydown') {
          if (KlobKeys.delay && KlobKeys.repeats(key)) {
            KlobKeys.held = {type: 'keydown', keyCode: e.keyCode, location: e.location, klobSeen: true};
            KlobKeys.heldKey = key;
            KlobKeys.firstTime = true;
            KlobKeys.timestamp = KlobKeys.ticks();
          }
        } else if (KlobKeys.held && KlobKeys.heldKey === key) {
          KlobKeys.held = null;
        }
      }
      if (!KlobKeys.held)
        return;
      var now = KlobKeys.ticks();
      var since = now - KlobKeys.timestamp;
      if (KlobKeys.firstTime) {
        if (since > KlobKeys.delay) {
          KlobKeys.timestamp = now;
          KlobKeys.firstTime = false;
        }
      } else if (since > KlobKeys.interval) {
        KlobKeys.timestamp = now;
        var h = KlobKeys.held;
        events.push({type: 'keydown', keyCode: h.keyCode, location: h.location, klobSeen: true});
      }
    }
  },

  SDL_GetKeyName__deps: ['$KlobKeys'],
  SDL_GetKeyName: function (key) {
    var name = KlobKeys.name(key);
    if (!KlobKeys.strings[name])
      KlobKeys.strings[name] = allocateUTF8(name);
    return KlobKeys.strings[name];
  },

  // The toolchain's table is already indexed by key code, but its
  // SDL_GetKeyState does not say how long it is.
  SDL_GetKeyState__deps: ['SDL_GetKeyboardState'],
  SDL_GetKeyState: function (numkeys) {
    return _SDL_GetKeyboardState(numkeys);
  },

  SDL_EnableKeyRepeat__deps: ['$KlobKeys'],
  SDL_EnableKeyRepeat: function (delay, interval) {
    if (delay < 0 || interval < 0)
      return -1;
    KlobKeys.delay = delay;
    KlobKeys.interval = interval;
    if (!delay)
      KlobKeys.held = null;
    return 0;
  },

  SDL_GetKeyRepeat__deps: ['$KlobKeys'],
  SDL_GetKeyRepeat: function (delay, interval) {
    if (delay) {{{ makeSetValue('delay', 0, 'KlobKeys.delay', 'i32') }}};
    if (interval) {{{ makeSetValue('interval', 0, 'KlobKeys.interval', 'i32') }}};
  }
});

// The browser's SDL_mixer, brought to what the game expects of SDL_mixer
// 1.2: an open count that Mix_QuerySpec reports and Mix_CloseAudio counts
// down, effects that are decoded before main, music that is fetched when
// first played (it is not in the media package) and fades in at a position
// and fades out, a channel that cuts off what it was playing, and freed
// music that stops. Sound starts on the page's first key or click: the
// AudioContext is only made then, as browsers refuse to start one before.

mergeInto(LibraryManager.library, {
  $KlobAudio__deps: ['$SDL', 'free'],
  // What the page's test reads: 'none' before the first key or click.
  $KlobAudio__postset: "Module['klobAudioState'] = function () { return SDL.audioContext ? SDL.audioContext.state : 'none'; };",
  $KlobAudio: {
    opened: 0,
    frequency: 0,
    format: 0,
    channels: 0,
    listening: false,
    patched: false,
    gestures: ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'],

    // A key that is no user gesture (Esc) does not count; the next one does.
    wake: function () {
      if (typeof navigator != 'undefined' && navigator.userActivation &&
          !navigator.userActivation.isActive)
        return;
      if (!SDL.audioContext) {
        var Context = typeof AudioContext != 'undefined' ? AudioContext
                    : typeof webkitAudioContext != 'undefined' ? webkitAudioContext : null;
        if (!Context)
          return KlobAudio.stopListening();
        try {
          SDL.audioContext = new Context();
        } catch (e) {
          return KlobAudio.stopListening();
        }
      }
      if (SDL.audioContext.state === 'suspended')
        SDL.audioContext.resume();
      KlobAudio.stopListening();
      // The music the game started while the page had no sound.
      var music = SDL.music.audio;
      if (music && music.resource && !music.paused && !music.webAudioNode)
        SDL.playWebAudio(music);
    },

    listen: function () {
      if (KlobAudio.listening || typeof document == 'undefined')
        return;
      KlobAudio.listening = true;
      KlobAudio.gestures.forEach(function (type) {
        document.addEventListener(type, KlobAudio.wake, true);
      });
    },

    stopListening: function () {
      KlobAudio.listening = false;
      KlobAudio.gestures.forEach(function (type) {
        document.removeEventListener(type, KlobAudio.wake, true);
      });
    },

    decoder: function () {
      return SDL.audioContext || Module['klobDecoder']();
    },

    // A start position past the end wraps round a looping track; the fade-in
    // ramps the gain of the node the toolchain's player has just made.
    patchPlayer: function () {
      if (KlobAudio.patched)
        return;
      KlobAudio.patched = true;
      var play = SDL.playWebAudio;
      SDL.playWebAudio = function (audio) {
        var buffer = audio && audio.resource && audio.resource.webAudio &&
                     audio.resource.webAudio.decodedBuffer;
        if (buffer && audio.currentPosition >= buffer.duration)
          audio.currentPosition = audio.loop ? audio.currentPosition % buffer.duration : buffer.duration;
        play(audio);
        if (audio && audio.klobFadeIn && audio.webAudioGainNode) {
          var gain = audio.webAudioGainNode['gain'];
          var now = SDL.audioContext['currentTime'];
          gain.setValueAtTime(0, now);
          gain.linearRampToValueAtTime(audio.volume, now + audio.klobFadeIn / 1000);
          audio.klobFadeInEnds = Date.now() + audio.klobFadeIn;
          audio.klobFadeIn = 0;
        }
      };
    },

    // Where the music tracks are fetched from: media/ beside the page, with
    // the build's version (set by the page) so that a cache never mixes
    // builds.
    fetchable: function (filename) {
      return /\/media\/[^\/]+\.ogg$/.test(filename) && typeof fetch == 'function';
    },

    trackUrl: function (filename) {
      var name = 'media/' + filename.replace(/^.*\//, '');
      return Module['locateFile'] ? Module['locateFile'](name, '') : name;
    },

    failed: {},       // file name: its failed fetch has been reported
    fetching: {},     // file name: the bytes on their way, or null

    // Fetched once, kept in the file system for the next load; whatever
    // was started meanwhile starts when decoding is done. A track that
    // cannot be fetched stays silent, and the game plays on.
    fetchTrack: function (filename, webAudio) {
      var url = KlobAudio.trackUrl(filename);
      if (!KlobAudio.fetching[filename]) {
        KlobAudio.fetching[filename] = fetch(url).then(function (response) {
          if (!response.ok)
            throw new Error('HTTP ' + response.status);
          if (Module['klobKeep'])
            Module['klobKeep'](url, response.clone());
          return response.arrayBuffer();
        }).then(function (buffer) {
          var bytes = new Uint8Array(buffer);
          try {
            FS.writeFile(filename, bytes);
          } catch (e) {
            // the next load fetches it again
          }
          delete KlobAudio.fetching[filename];
          return bytes;
        }, function (e) {
          delete KlobAudio.fetching[filename];
          if (!KlobAudio.failed[filename]) {
            KlobAudio.failed[filename] = true;
            console.warn('Music ' + url + ' could not be fetched (' + e.message + '): playing on without it');
          }
          return null;
        });
      }
      KlobAudio.fetching[filename].then(function (bytes) {
        if (bytes)
          KlobAudio.decode(filename, bytes, webAudio);
      });
    },

    decode: function (filename, bytes, webAudio) {
      // decodeAudioData takes the buffer over: it gets a copy.
      var copy = bytes.slice().buffer;
      KlobAudio.decoder()['decodeAudioData'](copy, function (buffer) {
        webAudio.decodedBuffer = buffer;
        var waiting = webAudio.onDecodeComplete;
        webAudio.onDecodeComplete = undefined;
        waiting.forEach(function (start) { start(); });
      }, function () {
        // What asked to be played keeps waiting, silently.
        err("couldn't decode " + filename);
      });
    },

    setError: function (text) {
      if (SDL.errorMessage)
        _free(SDL.errorMessage);
      SDL.errorMessage = allocateUTF8(text);
    }
  },

  Mix_OpenAudio__deps: ['$KlobAudio', '$SDL'],
  Mix_OpenAudio: function (frequency, format, channels, chunksize) {
    if (KlobAudio.opened++ > 0)
      return 0;
    KlobAudio.frequency = frequency;
    KlobAudio.format = format;
    KlobAudio.channels = channels;
    SDL.allocateChannels(32);
    SDL.mixerFrequency = frequency;
    SDL.mixerFormat = format;
    SDL.mixerNumChannels = channels;
    SDL.mixerChunkSize = chunksize;
    KlobAudio.patchPlayer();
    if (!SDL.audioContext)
      KlobAudio.listen();
    return 0;
  },

  Mix_CloseAudio__deps: ['$KlobAudio', 'Mix_HaltMusic', 'Mix_HaltChannel'],
  Mix_CloseAudio: function () {
    if (KlobAudio.opened === 0)
      return;
    if (--KlobAudio.opened === 0) {
      _Mix_HaltMusic();
      _Mix_HaltChannel(-1);
    }
  },

  Mix_QuerySpec__deps: ['$KlobAudio'],
  Mix_QuerySpec: function (frequency, format, channels) {
    if (KlobAudio.opened === 0)
      return 0;
    if (frequency) {{{ makeSetValue('frequency', 0, 'KlobAudio.frequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', 0, 'KlobAudio.format', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', 0, 'KlobAudio.channels', 'i32') }}};
    return KlobAudio.opened;
  },

  // Effects come decoded from the media package; anything else (the music)
  // is decoded here, and plays once decoding is done.
  Mix_LoadWAV_RW__deps: ['$KlobAudio', '$SDL', '$PATH_FS', '$FS', 'SDL_FreeRW'],
  Mix_LoadWAV_RW: function (rwopsID, freesrc) {
    var rwops = SDL.rwops[rwopsID];
    if (!rwops || rwops.filename === undefined) {
      KlobAudio.setError('Unsupported audio source');
      return 0;
    }
    var filename = PATH_FS.resolve(rwops.filename);
    if (freesrc)
      _SDL_FreeRW(rwopsID);
    var webAudio = {};
    var decoded = Module['klobSounds'][filename];
    if (decoded) {
      webAudio.decodedBuffer = decoded;
    } else if (!KlobAudio.decoder()) {
      KlobAudio.setError('No Web Audio in this browser');
      return 0;
    } else {
      var bytes = null;
      try {
        bytes = FS.readFile(filename);
      } catch (e) {
        // not in the media package: the music is fetched when first wanted
      }
      if (!bytes && !KlobAudio.fetchable(filename)) {
        KlobAudio.setError("Couldn't open " + filename);
        return 0;
      }
      webAudio.onDecodeComplete = [];
      if (bytes)
        KlobAudio.decode(filename, bytes, webAudio);
      else
        KlobAudio.fetchTrack(filename, webAudio);
    }
    var id = SDL.audios.length;
    SDL.audios.push({source: filename, audio: undefined, webAudio: webAudio});
    return id;
  },

  Mix_FreeMusic__deps: ['$SDL', 'Mix_HaltMusic'],
  Mix_FreeMusic: function (id) {
    var playing = SDL.music.audio;
    if (playing && playing.resource && playing.resource === SDL.audios[id])
      _Mix_HaltMusic();
    SDL.audios[id] = null;
  },

  Mix_FadeInMusicPos__deps: ['$SDL', 'Mix_PlayMusic'],
  Mix_FadeInMusicPos: function (id, loops, ms, position) {
    var result = _Mix_PlayMusic(id, loops);
    var audio = SDL.music.audio;
    if (!audio || !audio.resource)
      return result;
    if (audio.webAudioNode) {
      SDL.pauseWebAudio(audio);
      audio.paused = false;
    }
    audio.currentPosition = position > 0 ? position : 0;
    audio.klobFadeIn = ms;
    SDL.playWebAudio(audio);
    return result;
  },

  Mix_FadeOutMusic__deps: ['$SDL', 'Mix_HaltMusic'],
  Mix_FadeOutMusic: function (ms) {
    var audio = SDL.music.audio;
    if (!audio || audio.paused || audio.klobFadingOut)
      return 0;
    if (ms <= 0 || !audio.webAudioGainNode || !SDL.audioContext) {
      _Mix_HaltMusic();
      return 1;
    }
    var gain = audio.webAudioGainNode['gain'];
    var now = SDL.audioContext['currentTime'];
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(gain.value, now);
    gain.linearRampToValueAtTime(0, now + ms / 1000);
    audio.klobFadingOut = true;
    setTimeout(function () {
      if (SDL.music.audio === audio)
        _Mix_HaltMusic();
    }, ms);
    return 1;
  },

  // MIX_NO_FADING 0, MIX_FADING_OUT 1, MIX_FADING_IN 2.
  Mix_FadingMusic__deps: ['$SDL'],
  Mix_FadingMusic: function () {
    var audio = SDL.music.audio;
    if (!audio || audio.paused)
      return 0;
    if (audio.klobFadingOut)
      return 1;
    if (audio.klobFadeIn || (audio.klobFadeInEnds && Date.now() < audio.klobFadeInEnds))
      return 2;
    return 0;
  },

  Mix_PlayChannelTimed__deps: ['$SDL', 'Mix_PlayChannel'],
  Mix_PlayChannelTimed: function (channel, id, loops, ticks) {
    var info = channel >= 0 && SDL.channels ? SDL.channels[channel] : null;
    if (info && info.audio) {
      info.audio.pause();
      info.audio = null;
    }
    return _Mix_PlayChannel(channel, id, loops);
  }
});

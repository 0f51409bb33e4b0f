// The browser SDL's files, video and devices where they differ from SDL
// 1.2 in ways the game meets: file handles, the screenshot, the conversion
// of opaque images, the joystick count.

mergeInto(LibraryManager.library, {
  // Handle 0 is no handle. The toolchain's SDL_FreeRW also drops the empty
  // slot that keeps it so, and the next file opened would get 0, which the
  // game takes for a failed open.
  SDL_FreeRW__deps: ['$SDL'],
  SDL_FreeRW: function (rwopsID) {
    SDL.rwops[rwopsID] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null)
      SDL.rwops.pop();
  },

  // A page cannot write screen.bmp where the player would find it, and the
  // toolchain's SDL throws here. The save fails as a full card would, and
  // the game carries on.
  SDL_SaveBMP_RW__deps: ['$SDL', 'SDL_FreeRW', 'free'],
  SDL_SaveBMP_RW: function (surface, dst, freedst) {
    if (freedst)
      _SDL_FreeRW(dst);
    if (SDL.errorMessage)
      _free(SDL.errorMessage);
    SDL.errorMessage = allocateUTF8('No screenshot files in the browser');
    return -1;
  },

  // Every surface is a canvas there; an opaque image converts as any other.
  SDL_DisplayFormat__deps: ['SDL_ConvertSurface'],
  SDL_DisplayFormat: function (surf) {
    return _SDL_ConvertSurface(surf);
  },

  // The browser lists empty gamepad slots too; only pads count.
  SDL_NumJoysticks__deps: ['$SDL'],
  SDL_NumJoysticks: function () {
    var pads = SDL.getGamepads();
    var count = 0;
    for (var i = 0; i < pads.length; i++) {
      if (pads[i])
        count++;
    }
    return count;
  }
});

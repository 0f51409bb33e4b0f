// The browser SDL's files, video and devices where they differ from SDL
// 1.2 in ways the game meets: file handles, the screenshot, the images the
// page has decoded, the conversion of opaque images, the joystick count.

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

  // An image the page decoded as the media were unpacked (pre.js) is drawn
  // into its surface; the toolchain's IMG_Load would also copy every pixel
  // back into memory, which the game never reads. Any other file is
  // decoded there.
  IMG_Load__deps: ['$SDL', '$PATH_FS', 'SDL_RWFromFile', 'IMG_Load_RW'],
  IMG_Load: function (filename) {
    var name = UTF8ToString(filename);
    var bitmap = Module['preloadedImages'][PATH_FS.resolve(name)];
    if (!bitmap)
      return _IMG_Load_RW(_SDL_RWFromFile(filename), 1);
    var surf = SDL.makeSurface(bitmap.width, bitmap.height, 0, false, 'load:' + name);
    var ctx = SDL.surfaces[surf].ctx;
    ctx.globalCompositeOperation = 'copy';
    ctx.drawImage(bitmap, 0, 0);
    ctx.globalCompositeOperation = 'source-over';
    return surf;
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

// The shell's picture into the page's canvas, straight from the module's
// memory: the pixels are shared where the rows lie end to end, copied row
// by row where they do not.
(function () {
  'use strict';

  const canvas = Module.kravoltPage.canvas;
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;
  let imagePointer = 0;

  Module.kravoltPresent = function (pointer, width, height, pitch) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    const rowBytes = width * 4;
    if (pitch === rowBytes) {
      if (!image || image.data.buffer !== HEAPU8.buffer || imagePointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, rowBytes * height),
                              width, height);
        imagePointer = pointer;
      }
    } else {
      if (!image || image.width !== width || image.height !== height)
        image = new ImageData(width, height);
      for (let y = 0; y < height; y++)
        image.data.set(HEAPU8.subarray(pointer + y * pitch, pointer + y * pitch + rowBytes),
                       y * rowBytes);
      imagePointer = 0;
    }
    context.putImageData(image, 0, 0);
  };
})();

// The benchmark page's script, run before its module: the canvas upload
// the game's page does, and window.runBench for tools/web_bench/run.mjs.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;
  let imagePointer = 0;

  Module.benchPresent = function (pointer, width, height, pitch) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    if (pitch !== width * 4)
      throw new Error('the benchmark expects rows without padding');
    if (!image || image.data.buffer !== HEAPU8.buffer || imagePointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, pitch * height),
                            width, height);
      imagePointer = pointer;
    }
    context.putImageData(image, 0, 0);
  };

  let readyResolve;
  const ready = new Promise((resolve) => { readyResolve = resolve; });
  Module.onRuntimeInitialized = () => readyResolve();

  const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

  // Frames per second of one way of running frames: batches from a fresh
  // full pool (the refill not timed) for at least seconds, the best of
  // rounds.
  async function measure(present, seconds, rounds) {
    let best = 0;
    const perBatch = Module._BenchBatchFrames();
    for (let r = 0; r < rounds; r++) {
      let frames = 0;
      let spent = 0;
      while (spent < seconds * 1000) {
        Module._BenchRefill();
        const start = performance.now();
        const alive = Module._BenchFrames(perBatch, present);
        spent += performance.now() - start;
        frames += perBatch;
        if (alive !== 2000)
          throw new Error(`the full pool lost records: ${alive} alive`);
        if (frames % 256 === 0)
          await pause();
      }
      best = Math.max(best, frames / (spent / 1000));
    }
    return best;
  }

  window.runBench = async function ({ width = 800, height = 600, seconds = 1, rounds = 5 } = {}) {
    await ready;
    const field = UTF8ToString(Module._BenchSetUp(width, height));
    Module._BenchFrames(Module._BenchBatchFrames(), 1);  // warm up: compiled code, the canvas
    const frameOnly = await measure(0, seconds, rounds);
    const withPicture = await measure(1, seconds, rounds);
    const result = { width, height, field, frameOnly, withPicture };
    document.getElementById('out').textContent = JSON.stringify(result, null, 1);
    return result;
  };
})();

// The measuring build's page hook (linked with --pre-js into the measuring site only, never the visitor's):
// records when the main window first shows the dealt tiles, for tests/web/measure.mjs, which reads
// window.VexloraMeasure.firstFieldAt (ms from the start of navigation).
if (typeof document !== 'undefined') {
  window.VexloraMeasure = {firstFieldAt: null};
  // Whether the cells of the field show five tiles (yellow): the first complete picture has five.
  const showsTiles = (pixels, width, height) => {
    let yellow = 0;
    for (let cell = 0; cell < 6; ++cell) {
      const x = 95 + 100 + (cell % 3) * 40 + 20, y = 100 + Math.floor(cell / 3) * 40 + 5;
      if (x < width && y < height && (pixels[y * width + x] & 0xFFFFFF) === 0x00FFFF) ++yellow;
    }
    return yellow === 5;
  };
  (Module['windowWatchers'] = Module['windowWatchers'] || []).push({
    presented(w, pixels) {
      if (w.ownerId || window.VexloraMeasure.firstFieldAt !== null) return;
      if (showsTiles(pixels, w.width, w.height)) window.VexloraMeasure.firstFieldAt = performance.now();
    },
  });
}

// Compares the frame a page left (window.viewPixels: heap address, width, height of RGB bytes, bottom row first)
// with a reference picture pixel by pixel and in 8 x 8 blocks, in the browser where PNG decoding is native; returns what the test needs to judge
// and, when asked, the frame and a difference picture as PNG data (base64).
async function compareWithReference(referenceUrl, channelTolerance, blockTolerance, withPictures) {
  const [address, width, height] = window.viewPixels;
  const frame = HEAPU8.subarray(address, address + width * height * 3);
  const image = new Image();
  image.src = referenceUrl;
  await image.decode();
  const result = { width: width, height: height, referenceWidth: image.width, referenceHeight: image.height };
  if (image.width !== width || image.height !== height)
    return result;
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const expected = context.getImageData(0, 0, width, height);
  const actual = context.createImageData(width, height);
  const diff = context.createImageData(width, height);
  let off = 0, largest = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const a = ((height - 1 - y) * width + x) * 3; // the frame is bottom row first
      const e = (y * width + x) * 4;
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        actual.data[e + c] = frame[a + c];
        worst = Math.max(worst, Math.abs(frame[a + c] - expected.data[e + c]));
      }
      actual.data[e + 3] = 255;
      largest = Math.max(largest, worst);
      if (worst > channelTolerance) {
        off++;
        diff.data[e] = 255;
      } else {
        const grey = (expected.data[e] + expected.data[e + 1] + expected.data[e + 2]) / 9;
        diff.data[e] = diff.data[e + 1] = diff.data[e + 2] = grey;
      }
      diff.data[e + 3] = 255;
    }
  }
  // A texel boundary or an edge that falls one pixel over moves colours by a pixel: a pixel matches when the
  // reference has its colour, within the tolerance, at it or at one of its eight neighbours.
  let unmatched = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const e = (y * width + x) * 4;
      let found = false;
      for (let dy = -1; dy <= 1 && !found; dy++) {
        for (let dx = -1; dx <= 1 && !found; dx++) {
          const nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height)
            continue;
          const n = (ny * width + nx) * 4;
          found = Math.abs(actual.data[e] - expected.data[n]) <= channelTolerance &&
                  Math.abs(actual.data[e + 1] - expected.data[n + 1]) <= channelTolerance &&
                  Math.abs(actual.data[e + 2] - expected.data[n + 2]) <= channelTolerance;
        }
      }
      if (!found) {
        unmatched++;
        diff.data[e + 1] = 255; // unmatched pixels in yellow (red and green)
      }
    }
  }
  result.unmatchedPixels = unmatched;
  result.offPixels = off;
  result.largestDifference = largest;
  // Block means: a texel picked one pixel over (rasterisation, precision) averages out over a block, while a
  // colour wrong over an area (lighting, fog, a shadow's darkness) does not.
  const side = 8;
  let offBlocks = 0, blocks = 0, largestBlock = 0;
  for (let by = 0; by + side <= height; by += side) {
    for (let bx = 0; bx + side <= width; bx += side) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        let sum = 0;
        for (let y = by; y < by + side; y++)
          for (let x = bx; x < bx + side; x++) {
            const e = (y * width + x) * 4 + c;
            sum += actual.data[e] - expected.data[e];
          }
        worst = Math.max(worst, Math.abs(sum) / (side * side));
      }
      blocks++;
      largestBlock = Math.max(largestBlock, worst);
      if (worst > blockTolerance) {
        offBlocks++;
        for (let y = by; y < by + side; y++) // off blocks in blue under the off pixels' red
          for (let x = bx; x < bx + side; x++)
            diff.data[(y * width + x) * 4 + 2] = 255;
      }
    }
  }
  result.offBlocks = offBlocks;
  result.blocks = blocks;
  result.largestBlockDifference = Math.round(largestBlock * 10) / 10;
  if (withPictures) {  // off pixels red, off blocks blue
    const picture = (data) => { context.putImageData(data, 0, 0); return canvas.toDataURL('image/png').split(',')[1]; };
    result.actualPng = picture(actual);
    result.diffPng = picture(diff);
  }
  return result;
}

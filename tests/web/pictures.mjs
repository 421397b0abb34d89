// Pictures for the browser tests: PNG screenshots decoded to RGBA, the
// committed status-cell bitmaps, and the status line read back off a
// screenshot cell by cell.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { repoRoot } from './harness.mjs';
import { ship } from './state_line.mjs';

// The subset of PNG a browser screenshot uses: 8 bits per sample, RGB or
// RGBA, not interlaced.
export function decodePng(buffer) {
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    signature.forEach((b, i) => {
        if (buffer[i] !== b)
            throw new Error('not a PNG');
    });
    let offset = 8;
    let width = 0, height = 0, colorType = 0;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('latin1', offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8];
            colorType = body[9];
            if (depth !== 8 || (colorType !== 2 && colorType !== 6) || body[12] !== 0)
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${colorType}`);
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        offset += 12 + length;
    }
    const channels = colorType === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 255;
        }
        for (let x = 0; x < width; x++) {
            for (let k = 0; k < 3; k++)
                pixels[(y * width + x) * 4 + k] = line[x * channels + k];
            pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return { width, height, pixels };
}

export function pixelAt(image, x, y) {
    const i = (y * image.width + x) * 4;
    return [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
}

// The cells by name, as the status line names them.
export const CELL_NAMES = [
    'blank', 'bomb', 'level', 'life', 'digit_0', 'digit_1', 'digit_2', 'digit_3', 'digit_4',
    'digit_5', 'digit_6', 'digit_7', 'digit_8', 'digit_9', 'more', 'score', 'shield', 'size',
    'minus', 'plus',
];

const CELL = 16;

// A committed 16x16 cell: 8 bits per pixel through its own colour table,
// rows bottom up. Each pixel as 0xRRGGBB.
function readCellBitmap(file) {
    const b = fs.readFileSync(file);
    if (b.toString('latin1', 0, 2) !== 'BM')
        throw new Error(`${file}: not a bitmap`);
    const bits = b.readUInt32LE(10);
    const header = b.readUInt32LE(14);
    const width = b.readInt32LE(18);
    const height = b.readInt32LE(22);
    const depth = b.readUInt16LE(28);
    if (width !== CELL || Math.abs(height) !== CELL || depth !== 8)
        throw new Error(`${file}: not a 16x16 cell of 8 bits`);
    const colours = b.readUInt32LE(46) || 256;
    const table = [];
    for (let i = 0; i < colours; i++) {
        const t = 14 + header + 4 * i;
        table.push((b[t + 2] << 16) | (b[t + 1] << 8) | b[t]);
    }
    const stride = (width + 3) & ~3;
    const out = new Array(CELL * CELL);
    for (let row = 0; row < CELL; row++) {
        const y = height > 0 ? CELL - 1 - row : row;
        for (let x = 0; x < CELL; x++)
            out[y * CELL + x] = table[b[bits + row * stride + x]];
    }
    return out;
}

export function loadCells() {
    const dir = path.join(repoRoot, 'resources', 'generated');
    const cells = CELL_NAMES.map((name) => ({ name, pixels: readCellBitmap(path.join(dir, `cell_${name}.bmp`)) }));
    // Two cells alike would make a reading mean nothing.
    for (let i = 0; i < cells.length; i++)
        for (let j = i + 1; j < cells.length; j++)
            if (cells[i].pixels.every((p, k) => p === cells[j].pixels[k]))
                throw new Error(`cells ${cells[i].name} and ${cells[j].name} look alike`);
    return cells;
}

// The block of image at (x, y), scale pixels to a cell pixel, as the cell
// it is exactly, or null.
export function cellAt(image, x, y, scale, cells) {
    if (x + CELL * scale > image.width || y + CELL * scale > image.height)
        return null;
    for (const cell of cells) {
        let same = true;
        for (let cy = 0; cy < CELL && same; cy++) {
            for (let cx = 0; cx < CELL && same; cx++) {
                const expected = cell.pixels[cy * CELL + cx];
                for (let sy = 0; sy < scale && same; sy++) {
                    for (let sx = 0; sx < scale && same; sx++) {
                        const [r, g, b] = pixelAt(image, x + cx * scale + sx, y + cy * scale + sy);
                        same = ((r << 16) | (g << 8) | b) === expected;
                    }
                }
            }
        }
        if (same)
            return cell.name;
    }
    return null;
}

// The status line as cell names, read from the first LEVEL cell found in
// the top rows of the image rightwards while the cells last.
export function readStatusLine(image, cells, { scale = 1, rows = 64 } = {}) {
    const size = CELL * scale;
    for (let y = 0; y + size <= Math.min(rows, image.height); y++) {
        for (let x = 0; x + size <= image.width; x++) {
            if (cellAt(image, x, y, scale, cells.filter((c) => c.name === 'level')) !== 'level')
                continue;
            const line = [];
            for (let cx = x; ; cx += size) {
                const name = cellAt(image, cx, y, scale, cells);
                if (!name)
                    break;
                line.push(name);
            }
            return { x, y, line };
        }
    }
    return null;
}

// The line the status strip must show for a state line, written out from
// the rules of the strip: LEVEL and at least two digits, SIZE with its sign
// and steps from normal, SCORE and at least seven digits, then five places
// each of lives, shields and smartbombs (four and "more" past five).
export function expectedStatusLine(s) {
    const digits = (n, width) => {
        const text = String(Math.abs(n)).padStart(width - (n < 0 ? 1 : 0), '0');
        return (n < 0 ? ['minus'] : []).concat([...text].map((d) => `digit_${d}`));
    };
    const group = (name, n) => {
        n = Math.max(0, n);
        if (n > 5)
            return [name, name, name, name, 'more'];
        return Array.from({ length: 5 }, (_, i) => (i < n ? name : 'blank'));
    };
    const steps = Math.trunc((12288 - s.fieldSize) / 1024);
    const lives = Math.abs(ship(s, 'counter'));
    return ['level', ...digits(s.level, 2), 'blank', 'size',
        steps < 0 ? 'minus' : steps > 0 ? 'plus' : 'blank', ...digits(Math.abs(steps), 1),
        'blank', 'score', ...digits(s.score, 7), 'blank',
        ...group('life', lives), ...group('shield', s.shieldsLeft), ...group('bomb', s.bombsLeft)];
}

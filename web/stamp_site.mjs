// Finishes a built site: names the build after its files, stamps that version into index.html, the
// manifest's icons and the service worker, and writes each text file and the WebAssembly also compressed (NAME.gz, NAME.br) for a
// server that sends precompressed files (web/serve.py does).
//   node stamp_site.mjs SITE_DIR SOURCE_DIR FILE...
// SITE_DIR holds the FILEs of the site (the program's files, the icons and the page's static files);
// SOURCE_DIR is web/, with the templates of index.html and service-worker.js, which are written beside them.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [siteDir, sourceDir, ...siteFiles] = process.argv.slice(2);
if (!siteDir || !sourceDir || siteFiles.length === 0) {
  console.error('usage: node stamp_site.mjs SITE_DIR SOURCE_DIR FILE...');
  process.exit(2);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const Compressed = /\.(gz|br)$/;
const Compressible = /\.(html|js|css|wasm|webmanifest)$/;

// The version: every file of the build and the template of index.html.
for (const file of readdirSync(siteDir)) if (Compressed.test(file)) rmSync(join(siteDir, file));
const files = siteFiles.filter((f) => f !== 'index.html' && f !== 'service-worker.js').sort();
const template = readFileSync(join(sourceDir, 'index.html'), 'utf8');
const whole = createHash('sha256').update(template);
// (The manifest as it was before any stamp, so that stamping a site again names it the same.)
const unstamped = (file) => {
  const bytes = readFileSync(join(siteDir, file));
  return file === 'manifest.webmanifest' ? bytes.toString('utf8').replace(/\?v=[0-9a-z]+"/g, '"') : bytes;
};
for (const file of files) whole.update(file + '\0' + sha256(unstamped(file)) + '\0');
const version = whole.digest('hex').slice(0, 16);

writeFileSync(join(siteDir, 'index.html'), template.replaceAll('__BUILD__', version));
// The manifest's icons too are asked for with the version, so that a browser may keep them.
const manifest = join(siteDir, 'manifest.webmanifest');
writeFileSync(manifest, readFileSync(manifest, 'utf8').replace(/("src": "[^"?]+)(\?v=[^"]*)?"/g, `$1?v=${version}"`));
const cached = {};
for (const file of [...files, 'index.html'].sort()) cached[file] = sha256(readFileSync(join(siteDir, file)));
const worker = readFileSync(join(sourceDir, 'service-worker.js'), 'utf8');
const stamped = worker.replace(/^const Build = .*$/m,
                               `const Build = ${JSON.stringify({version, files: cached})};  // stamped by web/stamp_site.mjs`);
if (stamped === worker) throw new Error('service-worker.js has no line "const Build = ..." to stamp');
writeFileSync(join(siteDir, 'service-worker.js'), stamped);

for (const file of [...files, 'index.html', 'service-worker.js']) {
  if (!Compressible.test(file)) continue;
  const bytes = readFileSync(join(siteDir, file));
  writeFileSync(join(siteDir, file + '.gz'), gzipSync(bytes, {level: 9}));
  writeFileSync(join(siteDir, file + '.br'),
                brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11,
                                                    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
}
console.log(`site ${siteDir}: build ${version}`);

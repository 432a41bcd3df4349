// The browser build's path finder (web/navigation.js over the navigation library's WebAssembly build), run
// under Node on a mesh the desktop baked. The desktop test that calls it (tests/platform/navigation)
// compares what it prints with the desktop's own paths and walks.
//   node web/navigation-test.mjs FOLDER
// FOLDER/mesh.json: {header: [7 numbers], tiles: [base64...], paths: [[from, to]...], walks: [[from, to]...]}
// Prints one JSON line: {paths: [corners or null...], walks: [[x, y, z]...]}; exits 1 when the mesh does not
// open.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import Recast from '@recast-navigation/wasm/wasm';

const lifepathNavigation = createRequire(import.meta.url)('./navigation.js');
const input = JSON.parse(fs.readFileSync(path.join(process.argv[2], 'mesh.json'), 'utf8'));
// The library's script is built for pages only: its WebAssembly is handed over rather than fetched.
const wasm = new URL('node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.wasm', import.meta.url);
const nav = lifepathNavigation(await Recast({ wasmBinary: fs.readFileSync(wasm) }));
const tiles = input.tiles.map((t) => new Uint8Array(Buffer.from(t, 'base64')));
if (!nav.open(input.header, tiles)) {
  console.error(`navigation-test: the mesh did not open (the library speaks tile version ${nav.version})`);
  process.exit(1);
}
const paths = input.paths.map(([from, to]) => {
  const p = nav.findPath(from, to);
  return p ? p.corners : null;
});
// Each walk: one agent, as NavAgent's defaults make it, walking for five seconds at sixty frames a second.
const walks = input.walks.map(([from, to]) => {
  const start = nav.nearest(from, [1, 2, 1]);
  const end = nav.nearest(to, [3, 5, 3]);
  const index = nav.addAgent(start.slice(1), [0.5, 2.0, 8.0, 3.5]);
  nav.requestMoveTarget(index, end[0], end.slice(1));
  const state = new Array(8);
  for (let i = 0; i < 300; ++i) nav.update(1 / 60);
  nav.agentState(index, state);
  nav.removeAgent(index);
  return state.slice(0, 3);
});
nav.close();
console.log(JSON.stringify({ paths, walks }));

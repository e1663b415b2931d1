// Times swf-parser on one file: parses it the given number of times (3 by default) after one warm-up parse and
// prints the mean milliseconds of one parse.
//   node swf-parser-time.mjs movie.swf [repeats]
import {readFileSync} from "node:fs";
import {parseSwf} from "swf-parser";

const file = process.argv[2];
const repeats = Number(process.argv[3] || 3);
if (!file || !(repeats > 0)) {
    console.error("usage: node swf-parser-time.mjs <file.swf> [repeats]");
    process.exit(2);
}
const bytes = readFileSync(file);
let tags = parseSwf(bytes).tags.length;
const start = process.hrtime.bigint();
for (let index = 0; index < repeats; ++index)
    tags += parseSwf(bytes).tags.length;
const milliseconds = Number(process.hrtime.bigint() - start) / 1e6 / repeats;
process.stdout.write(`${milliseconds.toFixed(3)} ${tags}\n`);

// Prints what swf-parser reads from an SWF file, as JSON on the standard output: the header and every tag.
//   node swf-parser-dump.mjs movie.swf
// Tag types and record kinds keep their number and gain their name ("typeName"); byte arrays become arrays of numbers,
// big integers their text, fixed-point values their raw count and their value.
import {readFileSync} from "node:fs";
import {parseSwf} from "swf-parser";
import {TagType} from "swf-types";

const file = process.argv[2];
if (!file) {
    console.error("usage: node swf-parser-dump.mjs <file.swf>");
    process.exit(2);
}
try {
    const movie = parseSwf(readFileSync(file));
    for (const tag of movie.tags)
        tag.typeName = TagType[tag.type];
    const json = JSON.stringify(movie, (key, value) => {
        if (typeof value === "bigint")
            return value.toString();
        if (value instanceof Uint8Array)
            return Array.from(value);
        if (value !== null && typeof value === "object" && value.type === "Buffer" && Array.isArray(value.data))
            return value.data;
        if (value !== null && typeof value === "object" && typeof value.epsilons === "number")
            return {epsilons : value.epsilons, value : value.valueOf()};
        return value;
    });
    process.stdout.write(json + "\n");
} catch (error) {
    console.error(String(error && error.stack ? error.stack : error));
    process.exit(1);
}

// The installation analysis's table built with docxtemplater, its row loop filled from data.
//
//     node bench/peers/docxtemplater_rows.js TAGGED.docx TEXTS.json OUT.docx
//
// TAGGED.docx is the template with its line row holding {#rows}{c0} ... {c20}{/rows} (made by
// bench/peers/run.py); the loop's tags sit in the row's first and last cells, so docxtemplater
// repeats the whole row once for every row of TEXTS.json (bench/peers/table_texts.py). Saved
// deflated at zlib's level 6, as Vexil saves. Modules from NODE_PATH (bench/peers/setup-node.sh).
"use strict";
const fs = require("fs");
const PizZip = require("pizzip");
const Docxtemplater = require("docxtemplater");

function main([tagged, texts, out]) {
  const data = JSON.parse(fs.readFileSync(texts, "utf8"));
  const zip = new PizZip(fs.readFileSync(tagged));
  const doc = new Docxtemplater(zip, { paragraphLoop: true });
  const rows = data.rows.map((cells) => {
    const row = {};
    cells.forEach((text, i) => { row["c" + i] = text; });
    return row;
  });
  doc.render({ rows });
  const saved = doc.getZip().generate({
    type: "nodebuffer", compression: "DEFLATE", compressionOptions: { level: 6 },
  });
  fs.writeFileSync(out, saved);
}

main(process.argv.slice(2));

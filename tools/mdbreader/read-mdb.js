// Prints every user table of a Jet file as the JavaScript reader mdb-reader
// sees it, for the Jet writer's tests. One item per line:
//   table <name in hex> <column count> <row count>
//   column <name in hex> <mdb-reader type>
//   row                      then one line per value, in column order:
//   null | int <n> | num <shortest decimal> | cur <decimal text>
//   | ms <milliseconds since 1970> | text <UTF-8 in hex>
// Each table's data is read once: mdb-reader alters its input buffer when it
// decodes a negative Currency value.
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const hex = (s) => Buffer.from(s, "utf8").toString("hex");

function value(v, type) {
  if (v === null || v === undefined) return "null";
  switch (type) {
    case "boolean": return "int " + (v ? 1 : 0);
    case "byte": case "integer": case "long": return "int " + v;
    case "float": case "double": return "num " + String(v);
    case "currency": return "cur " + v;
    case "datetime": return "ms " + v.getTime();
    case "text": case "memo": return "text " + hex(v);
    default: throw new Error("unexpected column type " + type);
  }
}

const reader = new MDBReader(readFileSync(process.argv[2]));
const out = [];
for (const name of reader.getTableNames()) {
  const table = reader.getTable(name);
  const columns = table.getColumns();
  out.push(`table ${hex(name)} ${columns.length} ${table.rowCount}`);
  for (const c of columns) out.push(`column ${hex(c.name)} ${c.type}`);
  for (const row of table.getData()) {
    out.push("row");
    for (const c of columns) out.push(value(row[c.name], c.type));
  }
}
process.stdout.write(out.join("\n") + "\n");

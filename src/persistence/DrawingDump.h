#pragma once

#include <string>

class CKorvexCADDoc;

// The whole drawing as one JSON object, for scripts and tests: the tables in
// their iteration order, the settings and the entities, every stored field
// under its name in the program, references by name. Numbers are the shortest
// text that reads back to the same double; non-finite ones are the strings
// "nan", "inf" and "-inf".
std::string DumpDrawingJson(const CKorvexCADDoc& doc);

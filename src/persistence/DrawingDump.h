#pragma once

#include <functional>
#include <string>
#include <string_view>

class CKorvexCADDoc;

// The whole drawing as one JSON object, for scripts and tests: the tables in
// their iteration order, the settings and the entities, every stored field
// under its name in the program, references by name. Numbers are the shortest
// text that reads back to the same double; non-finite ones are the strings
// "nan", "inf" and "-inf".
std::string DumpDrawingJson(const CKorvexCADDoc& doc);

// The same text handed to sink in pieces as it is made, without the whole of
// it in memory at once.
using JsonSink = std::function<void(std::string_view piece)>;
void WriteDrawingJson(const CKorvexCADDoc& doc, const JsonSink& sink);

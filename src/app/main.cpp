#include "document/KorvexCADDoc.h"
#include "platform/core/String.h"

#include <cstdio>

// Until the window and the batch subcommands exist, the program makes a new
// drawing and says what it holds.
int main(int argc, char** argv) {
    CKorvexCADDoc doc;
    if (!doc.OnNewDocument()) {
        std::fprintf(stderr, "korvexcad: could not create a drawing\n");
        return 1;
    }
    std::printf("korvexCAD: the drawing window is not built yet.\n");
    if (argc > 1)
        std::printf("Requested drawing: %s (opening drawings comes with the file format)\n",
                    argv[1]);
    std::printf("A new drawing has %d layer(s), %d linetype(s), %d text style(s), limits %gx%g.\n",
                doc.m_layers.GetCount(), doc.m_linetypes.GetCount(), doc.m_textStyles.GetCount(),
                doc.m_settings.limitsMax.x - doc.m_settings.limitsMin.x,
                doc.m_settings.limitsMax.y - doc.m_settings.limitsMin.y);
    return 0;
}

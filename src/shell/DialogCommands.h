#pragma once

class CKorvexCADApp;

// Registers the commands that open the drawing's dialogs (layers, ...).
void RegisterDialogCommands(CKorvexCADApp& app);

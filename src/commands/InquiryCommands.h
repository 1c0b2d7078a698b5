#pragma once

class CCommandRegistry;
class CCommandContext;
class CKorvexCADView;

// Distance, Area and List: what they measure is told on the command line
// and the status line; the drawing stays as it is.
void RegisterInquiryCommands(CCommandRegistry& registry, CKorvexCADView& view);

void RunDistanceCommand(CCommandContext& context);
void RunAreaCommand(CCommandContext& context);
void RunListCommand(CCommandContext& context);

// The main window's option dialogs: Prep Pictures (command 1025), Advanced Options (1036)
// and the viewer aspect (1008, posted by Advanced Options). Each runs an option form on the
// stage window at (50, 50) while the viewer is hidden, and hands what it changed to the
// show, the renderer's flags and the settings.
#pragma once

class CDoc;
class MainUi;

// Border or tint, matte colour, pre-blur, contrast, brightness, video-safe colours and
// alpha; Apply reloads the picture and shows the form again.
void PrepPictures(CDoc& show, MainUi& ui);
// Field order, renderer offset, the alternative picture folder, picture-error messages,
// the viewer on a second screen, and the way to a special aspect.
void AdvancedOptions(CDoc& show, MainUi& ui);
// The frame aspect: square, 4:3, 16:9, the picture's own or a typed number.
void ViewerAspect(CDoc& show, MainUi& ui);

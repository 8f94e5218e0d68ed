// The editor windows the show talks to. Each slot holds its window while the window exists
// and is null otherwise, so the show works the same with and without an editor open.
#pragma once

#include "KeyFrame.h"

class StageSlot {
 public:
  virtual void Repaint() = 0;
 protected:
  ~StageSlot() = default;
};

class ViewerSlot {
 public:
  virtual void RenderCurrentFrame() = 0;
  virtual void UpdateTimeCode() = 0;
 protected:
  ~ViewerSlot() = default;
};

class TimelineSlot {
 public:
  virtual void KeepCursorVisible() = 0;
  // Timeline scale: frames per 60 pixels.
  virtual int FramesPer60Pixels() const = 0;
 protected:
  ~TimelineSlot() = default;
};

class MainWindowSlot {
 public:
  // The title names the show file.
  virtual void SetTitle() = 0;
 protected:
  ~MainWindowSlot() = default;
};

extern MainWindowSlot* gMainWindowSlot;
extern StageSlot* gStageSlot;
extern ViewerSlot* gViewerSlot;
extern TimelineSlot* gTimelineSlot;

// The stage's working key: the view window at the current time as GoToTime last set it,
// edited by the stage and taken over by "add key". It lives on without a stage.
extern KeyFrame gWorkingKey;

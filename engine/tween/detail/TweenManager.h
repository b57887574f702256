#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/detail/TweenData.h"

namespace engine::detail {

// Owns every tween: a generation-checked slot table, pools of recycled tween storage
// per kind, and the per-frame update run from the World's Tween phase.
//
// The frame hook is installed lazily by Get(): the hook holds a token, so when
// World::Reset(true) drops the hook the token expires, the next call sees it, forgets
// the tweens of the torn-down world (quietly, no callbacks) and installs a new hook.
class TweenManager {
 public:
  // Syncs with the world first (see above). Raw() does not.
  static TweenManager& Get();
  static TweenManager& Raw();

  // ---- slots ----
  TweenData& Create(TweenKind kind);
  TweenData* Lookup(uint32_t index, uint32_t generation) const;
  uint32_t GenerationOf(uint32_t index) const { return slots_[index].generation; }
  Tween HandleOf(const TweenData& t) const { return Tween(t.index, GenerationOf(t.index)); }
  Sequence SequenceHandleOf(const TweenData& t) const {
    return Sequence(t.index, GenerationOf(t.index));
  }
  // The sequence playing t, or null.
  TweenData* ParentOf(const TweenData& t) const;

  // ---- controls ----
  void Kill(TweenData& t, bool quiet);
  void Complete(TweenData& t, bool withCallbacks);
  void Restart(TweenData& t, bool includeDelay);
  int KillAll(bool complete);
  int KillTweensOf(const Object* target, bool complete);
  bool IsTweening(const Object* target) const;
  int ActiveCount() const { return alive_; }
  void SetCapacity(int tweeners, int sequences);

  // ---- playback (TweenPlayback.cpp, SequencePlayback.cpp) ----
  void Update();
  // Reads the start values (the first time the tween starts).
  void Capture(TweenData& t);
  // Jumps to the given loop and time into it (or the end), renders, and with callbacks
  // fires OnUpdate, OnStepComplete per finished loop and OnComplete.
  void MoveTweener(TweenData& t, int completedLoops, float elapsed, bool complete, bool callbacks);
  void MoveSequence(TweenData& s, int completedLoops, float elapsed, bool complete, bool callbacks);
  // The value at the current play head, written to the property.
  void RenderTweener(TweenData& t);
  // Applies From(): the value jumps to the given one now. False if the tween cannot.
  bool ApplyFrom(TweenData& t, bool relative);
  // Length of a tween on its parent's timeline: delay + loops * duration.
  static float NestedLength(const TweenData& t);

  // Runs t.*member. The callback may kill t, replace itself or create tweens: t's
  // storage stays put until the outermost manager call returns. False if t died.
  bool Fire(TweenData& t, std::function<void()> TweenData::*member);
  // Eased progress of t for linear progress p in 0..1.
  static float Eased(const TweenData& t, float p);

  // Defers freeing of killed tweens until no manager call is on the stack.
  class Busy {
   public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() {
      if (--m_.busy_ == 0) m_.Flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenManager& m_;
  };

 private:
  TweenManager() = default;
  void SyncWithWorld();
  void DropAll();
  void Flush();
  void Advance(TweenData& t, float dt);
  void AdvanceSequence(TweenData& s, float dt);
  // Moves the sequence's timeline from its position to `to`, playing the nested tweens
  // and callbacks on the way in time order (reverse order when going back).
  void RenderRange(TweenData& s, float to, bool callbacks);
  void GotoNested(TweenData& child, float position, bool backwards, bool callbacks);
  float TimelinePosition(const TweenData& s, int loopIndex, float elapsed) const;
  // Normalises elapsed time past the end of loops; sets complete at the last one.
  static void WrapLoops(const TweenData& t, int& completedLoops, float& elapsed, bool& complete);

  struct Slot {
    std::unique_ptr<TweenData> data;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<TweenData>> pool_[2];  // recycled storage per TweenKind
  std::vector<uint32_t> roots_;                      // slots updated by the frame hook
  std::vector<uint32_t> graveyard_;                  // killed, freed at the next Flush
  int busy_ = 0;
  int alive_ = 0;
  int aliveOfKind_[2] = {0, 0};
  int capacity_[2] = {200, 50};
  bool rootsDirty_ = false;
  std::weak_ptr<int> hookToken_;
  bool everInstalled_ = false;
};

}  // namespace engine::detail

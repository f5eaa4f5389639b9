// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A search observer that keeps every call in the order it came: progress
// steps and reports, and whether any arrived off the thread that made the
// observer. A hook runs after each call is kept (to throw at a chosen report
// or set a stop flag at a chosen call).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"

namespace gazety::test_support {

struct TSearchCall {
  enum class TKind { Progress, Report } kind = TKind::Progress;
  std::int32_t x1 = 0;  // of a progress step
  TPlanResult result;   // of a report
};

class TRecordingObserver : public TSearchObserver {
 public:
  std::vector<TSearchCall> calls;
  std::function<void(const TSearchCall&)> afterCall;

  void OnProgress(std::int32_t x1) override { Keep({TSearchCall::TKind::Progress, x1, {}}); }
  void OnImprovement(const TPlanResult& r) override { Keep({TSearchCall::TKind::Report, 0, r}); }

  bool OffCallerThread() const { return offCallerThread_; }

  std::vector<std::int32_t> Progress() const {
    std::vector<std::int32_t> out;
    for (const TSearchCall& c : calls) {
      if (c.kind == TSearchCall::TKind::Progress) out.push_back(c.x1);
    }
    return out;
  }
  std::vector<TPlanResult> Reports() const {
    std::vector<TPlanResult> out;
    for (const TSearchCall& c : calls) {
      if (c.kind == TSearchCall::TKind::Report) out.push_back(c.result);
    }
    return out;
  }
  // The answer of the run so far: its latest report.
  std::optional<TPlanResult> LastReport() const {
    for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
      if (c->kind == TSearchCall::TKind::Report) return c->result;
    }
    return std::nullopt;
  }

 private:
  void Keep(const TSearchCall& call) {
    if (std::this_thread::get_id() != caller_) offCallerThread_ = true;
    calls.push_back(call);
    if (afterCall) afterCall(call);
  }
  std::thread::id caller_ = std::this_thread::get_id();
  bool offCallerThread_ = false;
};

}  // namespace gazety::test_support

#pragma once

#include "engine/nrbf/Schema.h"

// The schema the reader fuzzer reads every input against.
inline engine::nrbf::ClassSchema FuzzSchema() {
  using engine::nrbf::MemberKind;
  return {"Sample",
          "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
          {{"A", MemberKind::String},
           {"B", MemberKind::Int32},
           {"C", MemberKind::DateTime},
           {"D", MemberKind::String}}};
}

#pragma once

#include "sandbox/sample_eye.h"

namespace veltra::sandbox {

enum class Design {
  None,
  OrthoK,
  OrthoKMyopiaControl,
  OrthoKToric,
  Rigid,
  RigidToric,
  RigidProgressive,
  Keratoconus,
  Soft,
  SoftToric,
  SoftMultifocal,
};

bool is_ortho_k(Design design);

// The lens record that a fitter's rules of thumb give for the eye; an empty object for Design::None.
Json sample_lens(Design design, const SampleEye& eye, Side side);

}  // namespace veltra::sandbox

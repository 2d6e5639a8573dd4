// Includes the pixel loops named by QUORVEL_LOOPS (a file ending in -inl.h)
// once for each target of the vector layer, each time in a namespace of its
// own with `Target` naming the target and the layer's operations beside it:
//
//   loops::portable  vector extensions alone (arm64, wasm; a path of its own on x86-64)
//   loops::sse2      x86-64
//   loops::avx2      x86-64, every function built for AVX2 (and loops::avx2_16,
//                  SSE2's loops built for AVX2, for its 16-byte work); there
//                  QUORVEL_VEX is 1
//
// `narrow` names the 16-byte namespace of the same encoding (avx2_16 for avx2),
// for what a loop does a pixel at a time.
//
// Included inside the file's own unnamed namespace in `compositor`, after
// what the loops use, so that two files may each have loops of the same name
// (vector.h, and with it the C++ library's headers, at the top of the file).
// No include guard: a file includes this once.
#ifndef QUORVEL_VECTOR_LAYER
#error "include picture/vector.h at the top of the file"
#endif
#ifndef QUORVEL_LOOPS
#error "define QUORVEL_LOOPS as the -inl.h file of loops to build for each target"
#endif

namespace loops {
using namespace ::compositor::vec;

namespace portable {
#define QUORVEL_VEC 0
#include "picture/one_target.h"
}  // namespace portable

#ifdef QUORVEL_X86
namespace sse2 {
#define QUORVEL_VEC 1
#include "picture/one_target.h"
}  // namespace sse2

QUORVEL_BEGIN_AVX2
#define QUORVEL_VEX 1
// SSE2's loops once more, built for AVX2 (VEX-encoded): the 16-byte work of
// the AVX2 loops, which must not step into code of the other encoding.
namespace avx2_16 {
#define QUORVEL_VEC 1
#include "picture/one_target.h"
}  // namespace avx2_16
namespace avx2 {
#define QUORVEL_VEC 2
#include "picture/one_target.h"
}  // namespace avx2
#undef QUORVEL_VEX
QUORVEL_END_AVX2
#endif

}  // namespace loops

#undef QUORVEL_LOOPS

// `name` of the loops of a path resolved (Resolve in pixel_math.h), or
// `scalar` for the scalar reference.
#ifdef QUORVEL_X86
#define QUORVEL_PICK(path, scalar, name)                              \
    ((path) == ::compositor::Path::Scalar     ? (scalar)              \
     : (path) == ::compositor::Path::Portable ? loops::portable::name \
     : (path) == ::compositor::Path::Sse2     ? loops::sse2::name     \
                                              : loops::avx2::name)
#else
#define QUORVEL_PICK(path, scalar, name) \
    ((path) == ::compositor::Path::Scalar ? (scalar) : loops::portable::name)
#endif

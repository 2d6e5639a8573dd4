// One target's part of for_each_target.h: with QUORVEL_VEC saying which
// (0 vector extensions alone, 1 SSE2, 2 AVX2; QUORVEL_VEX 1 where every
// function is built for AVX2), the tag, the 16-byte namespace beside it, the
// layer's operations and the loops. No include guard: included once a target.
#if QUORVEL_VEC == 0
using Target = Portable;
namespace narrow = portable;  // the 16-byte loops, for work done a pixel at a time
#elif QUORVEL_VEC == 1 && QUORVEL_VEX
using Target = Sse2;
namespace narrow = avx2_16;
#elif QUORVEL_VEC == 1
using Target = Sse2;
namespace narrow = sse2;
#else
using Target = Avx2;
namespace narrow = avx2_16;
#endif
#include "picture/vector-inl.h"
#include QUORVEL_LOOPS
#undef QUORVEL_VEC

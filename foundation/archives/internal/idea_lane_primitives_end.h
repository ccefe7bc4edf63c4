// Ends one vector width's primitive names (the ZYL_* macros idea_lanes.cpp defines for each
// width before it instantiates the lane code), so that the next width can define its own.
// Included once after each width, hence no include guard.
#undef ZYL_ADD16
#undef ZYL_SUB16
#undef ZYL_XOR
#undef ZYL_OR
#undef ZYL_AND
#undef ZYL_ANDNOT
#undef ZYL_ZERO
#undef ZYL_SET16
#undef ZYL_MULLO16
#undef ZYL_MULHI16U
#undef ZYL_CMPGT16
#undef ZYL_CMPEQ16
#undef ZYL_SLL16
#undef ZYL_SRL16
#undef ZYL_UNPACKLO16
#undef ZYL_UNPACKHI16
#undef ZYL_UNPACKLO32
#undef ZYL_UNPACKHI32
#undef ZYL_UNPACKLO64
#undef ZYL_UNPACKHI64
#undef ZYL_LOAD
#undef ZYL_STORE

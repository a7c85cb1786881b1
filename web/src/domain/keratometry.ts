/** Dioptres times millimetres: a corneal radius of r mm has a power of KERATOMETRIC_INDEX / r dioptres. */
export const KERATOMETRIC_INDEX = 337.5;

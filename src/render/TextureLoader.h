#pragma once

// Fills the texture bound to GL_TEXTURE_2D from the BMP file at `path`.
// 0 on success, 1 on failure (the texture then keeps no image and draws plain).
int LoadBitmapTexture(const char* path);

// The owner's pattern for a picture: generate a name, bind it, load `path` into it.
// The name is returned whether or not the load worked.
unsigned int CreateTexture(const char* path);
// Binds `texture` to GL_TEXTURE_2D. The benchmarks wrap it by its mangled name, like
// the primitives (see Primitives.h).
void BindTexture(unsigned int texture);
// Deletes the texture name.
void DeleteTexture(unsigned int texture);

#pragma once
// The framework's growable heap buffer: strings and other variable-size data live in it.

// Zero-initialised it is an empty buffer; the granularity decides the slack kept on growth.
struct HeapBuf {
    void* data = nullptr;   // heap block, or none
    int allocated = 0;      // bytes in the block
    int used = 0;           // bytes in use
    int granularity = 4096; // least slack added on growth; 4096 or more asks for page-sized blocks
};

// Makes the used size n (negative counts as 0) and returns the data (none for n = 0, which
// frees the block). With shrink set, a large enough reduction gives memory back. When memory
// runs out the buffer is left as it was: callers compare `used` with what they asked for.
void* HeapBuf_Resize(HeapBuf& buffer, int n, bool shrink = false);

// Frees the block; the fields are left as they are (for destructors).
void HeapBuf_Free(HeapBuf& buffer);

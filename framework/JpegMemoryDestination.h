// A JPEG destination that gathers the compressed picture in a vector, so that
// a file is written as a whole or not at all. The library's own memory
// destination replaces (and frees) its buffer as the picture grows without
// telling its caller, so a picture abandoned part way could not give that
// memory back safely; this one holds nothing the library frees. Memory that
// runs out is no exception thrown through the library's C frames: the bytes
// are dropped and Failed() says so once the picture is done.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

struct CJpegMemoryDestination
{
    jpeg_destination_mgr base;   // first, so that the library's pointer is ours
    std::vector<unsigned char>* out;
    bool failed;
    unsigned char block[16384];

    // Makes `info` write into `bytes` (emptied first).
    void Attach(j_compress_ptr info, std::vector<unsigned char>& bytes)
    {
        bytes.clear();
        out = &bytes;
        failed = false;
        base.init_destination = &Start;
        base.empty_output_buffer = &Full;
        base.term_destination = &Finish;
        info->dest = &base;
    }
    bool Failed() const { return failed; }

private:
    static CJpegMemoryDestination& Of(j_compress_ptr info)
    {
        return *reinterpret_cast<CJpegMemoryDestination*>(info->dest);
    }
    void Append(size_t n)
    {
        if (!failed)
        {
            try
            {
                out->insert(out->end(), block, block + n);
            }
            catch (...)
            {
                failed = true;
                std::vector<unsigned char>().swap(*out);
            }
        }
        base.next_output_byte = block;
        base.free_in_buffer = sizeof block;
    }
    static void Start(j_compress_ptr info)
    {
        Of(info).base.next_output_byte = Of(info).block;
        Of(info).base.free_in_buffer = sizeof Of(info).block;
    }
    static boolean Full(j_compress_ptr info)
    {
        Of(info).Append(sizeof Of(info).block);
        return TRUE;
    }
    static void Finish(j_compress_ptr info)
    {
        CJpegMemoryDestination& d = Of(info);
        d.Append(sizeof d.block - d.base.free_in_buffer);
    }
};

// Build step: appends the archive of named records to the program file, one
// byte after the end of its executable image, so that the program carries its
// help-and-demo script, its stroked fonts and their notes.
//
//   tavo_append_archive PROGRAM FILE...
//
// Each FILE becomes one record named by its base name, in the order given.
// Anything already after the image (the archive of an earlier run) is
// replaced, so the step can run any number of times.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "startup/appendix_format.h"

namespace {

using tavo::startup::RecordHeader;

bool read_whole(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int fail(const std::string& message)
{
    std::cerr << "tavo_append_archive: " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return fail("usage: tavo_append_archive PROGRAM FILE...");
    const std::string program = argv[1];
    std::vector<uint8_t> image;
    if (!read_whole(program, image))
        return fail("cannot read " + program);
    const auto image_end = tavo::startup::elf_image_end(image);
    if (!image_end || *image_end > image.size())
        return fail(program + ": not an ELF file whose section headers end inside it");
    image.resize(static_cast<size_t>(*image_end));

    // One filler byte, then the chain.
    std::vector<uint8_t> archive { 0 };
    for (int i = 2; i < argc; ++i) {
        std::vector<uint8_t> data;
        if (!read_whole(argv[i], data))
            return fail(std::string("cannot read ") + argv[i]);
        RecordHeader header;
        header.name = std::filesystem::path(argv[i]).filename().string();
        if (!tavo::startup::record_name_is_plain(header.name)
            || header.name.size() >= tavo::startup::kRecordNameBytes)
            return fail("record name must be a plain name of at most 11 characters: " + header.name);
        const uint64_t here = image.size() + archive.size();
        const uint64_t next = here + tavo::startup::kRecordHeaderBytes + data.size();
        if (next > 0xFFFFFFFFu)
            return fail("program file too large for 32-bit record offsets");
        header.length = static_cast<uint32_t>(data.size());
        header.next = static_cast<uint32_t>(next); // the last one is the file size
        const auto bytes = tavo::startup::encode_record_header(header);
        archive.insert(archive.end(), bytes.begin(), bytes.end());
        archive.insert(archive.end(), data.begin(), data.end());
    }

    // Write to a temporary file and rename it over the program, so that an
    // interrupted build never leaves half a program behind.
    const std::string temporary = program + ".archive-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        out.write(
            reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        if (!out)
            return fail("cannot write " + temporary);
    }
    std::error_code error;
    std::filesystem::permissions(temporary, std::filesystem::status(program).permissions(), error);
    std::filesystem::rename(temporary, program, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return fail("cannot replace " + program);
    }
    return 0;
}

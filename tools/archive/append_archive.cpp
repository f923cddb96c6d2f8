// Build step: appends the archive of named records to the program file, one
// byte after the end of its executable image, so that the program carries its
// help-and-demo script, its stroked fonts and their notes.
//
//   tavo_append_archive PROGRAM FILE...
//
// Each FILE becomes one record named by its base name, in the order given.
// Anything already after the image (the archive of an earlier run) is
// replaced, so the step can run any number of times.
#include <algorithm>
#include <cstdint>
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

uint64_t le(const std::vector<uint8_t>& bytes, uint64_t at, int count)
{
    uint64_t value = 0;
    for (int i = count; i-- > 0;)
        value = (value << 8) | bytes[at + static_cast<uint64_t>(i)];
    return value;
}

// The furthest byte any segment or section occupies. The archive goes after
// the section header table, so that table must come last, as ld places it;
// anything beyond it would be cut off with the old archive.
uint64_t furthest_content(const std::vector<uint8_t>& elf)
{
    const bool wide = elf[4] == 2;
    const uint64_t phoff = le(elf, wide ? 0x20 : 0x1C, wide ? 8 : 4);
    const uint64_t phentsize = le(elf, wide ? 0x36 : 0x2A, 2);
    const uint64_t phnum = le(elf, wide ? 0x38 : 0x2C, 2);
    const uint64_t shoff = le(elf, wide ? 0x28 : 0x20, wide ? 8 : 4);
    const uint64_t shentsize = le(elf, wide ? 0x3A : 0x2E, 2);
    const uint64_t shnum = le(elf, wide ? 0x3C : 0x30, 2);
    uint64_t end = 0;
    for (uint64_t i = 0; i < phnum; ++i) {
        const uint64_t at = phoff + i * phentsize;
        if (at + (wide ? 56 : 32) > elf.size())
            return UINT64_MAX;
        const uint64_t offset = le(elf, at + (wide ? 8 : 4), wide ? 8 : 4);
        const uint64_t filesz = le(elf, at + (wide ? 32 : 16), wide ? 8 : 4);
        end = std::max(end, offset + filesz);
    }
    for (uint64_t i = 0; i < shnum; ++i) {
        const uint64_t at = shoff + i * shentsize;
        if (at + (wide ? 64 : 40) > elf.size())
            return UINT64_MAX;
        const uint64_t type = le(elf, at + 4, 4);
        const uint64_t offset = le(elf, at + (wide ? 0x18 : 0x10), wide ? 8 : 4);
        const uint64_t size = le(elf, at + (wide ? 0x20 : 0x14), wide ? 8 : 4);
        if (type != 8) // SHT_NOBITS takes no room in the file
            end = std::max(end, offset + size);
    }
    return end;
}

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
    if (furthest_content(image) > *image_end)
        return fail(program + ": the section header table is not the last thing in the file");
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

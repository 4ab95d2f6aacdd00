/*
 * Writes a TagFields into a sound file through TagLib and reads one back from an MP3 file. On the
 * way in, Properties turns the text fields into one property map for all kinds of file, and
 * WriteTags chooses the tag that takes it; pictures don't fit the map and are added separately. On
 * the way back, ReadId3 fills the same struct from the ID3v2 tag, so a test can compare the two
 * with ==.
 */
#include "tests/tools/SoundTags.h"

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <stdexcept>

namespace {

// The encoding is named because TagLib takes a plain std::string as Latin-1 by default.
TagLib::String Utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }
std::string Text(const TagLib::String& text) { return text.to8Bit(true); }

// "3/12" as TRACKNUMBER 3 and TRACKTOTAL 12, as FLAC and Ogg taggers often write it.
void PutTotalApart(TagLib::PropertyMap& map, const char* number, const char* total)
{
    // The key is looked up first so that front() isn't called on an empty list. TagLib's find
    // gives -1 when there is no slash, so a plain "3" stays as it is.
    if (!map.contains(number) || map[number].front().find("/") < 0)
        return;
    const TagLib::StringList parts = map[number].front().split("/");
    map.replace(number, parts[0]);
    map.replace(total, parts[1]);
}

TagLib::PropertyMap Properties(const TagFields& fields)
{
    TagLib::PropertyMap map;
    // Pointers into fields, which save copying the strings and are used only within this call.
    const std::pair<const char*, const std::string*> named[] = {
        {"TITLE", &fields.title},       {"ARTIST", &fields.artist},
        {"ALBUM", &fields.album},       {"ALBUMARTIST", &fields.albumArtist},
        {"TRACKNUMBER", &fields.track}, {"DISCNUMBER", &fields.disc},
        {"DATE", &fields.date},         {"GENRE", &fields.genre},
        {"COMMENT", &fields.comment}};
    for (const auto& [key, value] : named)
        if (!value->empty())
            map.insert(key, TagLib::StringList(Utf8(*value)));
    return map;
}

// The explicit size keeps zero bytes, which image data may contain; a bare pointer would be read
// up to the first one.
TagLib::ByteVector Bytes(const std::string& bytes) { return {bytes.data(), static_cast<unsigned>(bytes.size())}; }

void TagId3(TagLib::ID3v2::Tag& tag, const TagFields& fields)
{
    tag.setProperties(Properties(fields));
    if (fields.coverData.empty())
        return;
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setMimeType(fields.coverMimeType);
    picture->setPicture(Bytes(fields.coverData));
    // The tag takes ownership of the frame and deletes it.
    tag.addFrame(picture);
}

// The caller must hand the picture to a file or comment through addPicture, which takes ownership
// of it.
TagLib::FLAC::Picture* FlacPicture(const TagFields& fields)
{
    auto* picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType(fields.coverMimeType);
    picture->setData(Bytes(fields.coverData));
    return picture;
}

void TagXiph(const std::string& path, const TagFields& fields, bool totalsApart)
{
    const bool cover = !fields.coverData.empty();
    TagLib::PropertyMap map = Properties(fields);
    if (totalsApart) {
        PutTotalApart(map, "TRACKNUMBER", "TRACKTOTAL");
        PutTotalApart(map, "DISCNUMBER", "DISCTOTAL");
    }
    // The path's ending, in lower case, picks the format; whatever isn't .flac or .opus is opened
    // as Ogg Vorbis. FLAC keeps the picture in a block of the file, the Ogg formats keep it in the
    // comment.
    if (path.ends_with(".flac")) {
        TagLib::FLAC::File file(path.c_str());
        // The argument true creates the comment when the file has none yet.
        file.xiphComment(true)->setProperties(map);
        if (cover)
            file.addPicture(FlacPicture(fields));
        file.save();
    } else if (path.ends_with(".opus")) {
        TagLib::Ogg::Opus::File file(path.c_str());
        file.tag()->setProperties(map);
        if (cover)
            file.tag()->addPicture(FlacPicture(fields));
        file.save();
    } else {
        TagLib::Ogg::Vorbis::File file(path.c_str());
        file.tag()->setProperties(map);
        if (cover)
            file.tag()->addPicture(FlacPicture(fields));
        file.save();
    }
}

} // namespace

void WriteTags(const std::string& path, TagPlace place, const TagFields& fields)
{
    switch (place) {
    case TagPlace::WaveInfo: {
        TagLib::RIFF::WAV::File file(path.c_str());
        // Only the text fields go in here; a cover in fields is not written.
        file.InfoTag()->setProperties(Properties(fields));
        file.save(TagLib::RIFF::WAV::File::Info);
        break;
    }
    case TagPlace::WaveId3: {
        TagLib::RIFF::WAV::File file(path.c_str());
        TagId3(*file.ID3v2Tag(), fields);
        file.save(TagLib::RIFF::WAV::File::ID3v2);
        break;
    }
    case TagPlace::AiffId3: {
        TagLib::RIFF::AIFF::File file(path.c_str());
        TagId3(*file.tag(), fields);
        file.save();
        break;
    }
    case TagPlace::Xiph:
    case TagPlace::XiphTotalsApart: TagXiph(path, fields, place == TagPlace::XiphTotalsApart); break;
    }
}

Id3Read ReadId3(const std::string& path)
{
    TagLib::MPEG::File file(path.c_str());
    Id3Read read;
    // Without a tag the defaults are returned, with present false and the fields empty.
    if (!file.isValid() || !file.hasID3v2Tag())
        return read;
    TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
    read.present = true;
    read.version = static_cast<int>(tag.header()->majorVersion());
    // Starts true and is cleared by the first text or comment frame in another encoding, so a tag
    // with no such frames counts as UTF-8.
    read.utf8 = true;
    for (TagLib::ID3v2::Frame* frame : tag.frameList()) {
        if (const auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame))
            read.utf8 = read.utf8 && text->textEncoding() == TagLib::String::UTF8;
        if (const auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame))
            read.utf8 = read.utf8 && comment->textEncoding() == TagLib::String::UTF8;
    }
    const TagLib::PropertyMap map = tag.properties();
    const auto field = [&](const char* key) {
        // Several values of one field are joined, as in "Rock;Pop".
        return map.contains(key) ? Text(map[key].toString(";")) : std::string();
    };
    // The order must follow the declaration of TagFields. The last two are the cover's type and
    // data, filled in below from the first picture, if there is one.
    read.fields = {field("TITLE"),
                   field("ARTIST"),
                   field("ALBUM"),
                   field("ALBUMARTIST"),
                   field("TRACKNUMBER"),
                   field("DISCNUMBER"),
                   field("DATE"),
                   field("GENRE"),
                   field("COMMENT"),
                   "",
                   ""};
    const TagLib::ID3v2::FrameList pictures = tag.frameList("APIC");
    if (!pictures.isEmpty()) {
        const auto* picture = static_cast<const TagLib::ID3v2::AttachedPictureFrame*>(pictures.front());
        read.fields.coverMimeType = Text(picture->mimeType());
        read.fields.coverData.assign(picture->picture().data(), picture->picture().size());
    }
    return read;
}

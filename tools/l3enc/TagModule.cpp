/*
 * Turns the tags of an open sound file into the bytes of an ID3v2.4 tag. RenderTag wraps the
 * descriptor in a stream, TagsOf picks the TagLib reader by libsndfile's format and gathers text
 * fields and one picture into Tags, and RenderedId3 renders the picture with the fields
 * CarriedFields selects. Tags holds values of its own, because the TagLib file objects it is
 * filled from end with TagsOf.
 */
#include "tools/l3enc/TagModule.h"

#include <sndfile.h>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <optional>

namespace {

using TagLib::ID3v2::AttachedPictureFrame;

struct Cover {
    TagLib::String mimeType;
    int type; // the picture types of FLAC and ID3 are one table
    TagLib::String description;
    TagLib::ByteVector data;
};

struct Tags {
    TagLib::PropertyMap fields;
    std::optional<Cover> cover;
};

// The two picture classes name their bytes differently; these overloads let one CoverOf template
// serve both.
TagLib::ByteVector DataOf(const TagLib::FLAC::Picture& picture) { return picture.data(); }
TagLib::ByteVector DataOf(const AttachedPictureFrame& picture) { return picture.picture(); }

// The front cover, or the first picture when none is marked as one.
template <typename Picture>
std::optional<Cover> CoverOf(const TagLib::List<Picture*>& pictures, int frontCover)
{
    const Picture* chosen = nullptr;
    // The first picture is held until a front cover turns up, and the first front cover then
    // stays: of types 0, 3, 3 the second picture is chosen.
    for (const Picture* picture : pictures)
        if (!chosen || (picture->type() == frontCover && chosen->type() != frontCover))
            chosen = picture;
    if (!chosen)
        return std::nullopt;
    return Cover{chosen->mimeType(), static_cast<int>(chosen->type()), chosen->description(), DataOf(*chosen)};
}

std::optional<Cover> CoverOf(const TagLib::List<TagLib::FLAC::Picture*>& pictures)
{
    return CoverOf(pictures, TagLib::FLAC::Picture::FrontCover);
}

std::optional<Cover> CoverOf(const TagLib::ID3v2::Tag& tag)
{
    TagLib::List<AttachedPictureFrame*> pictures;
    for (TagLib::ID3v2::Frame* frame : tag.frameList("APIC"))
        pictures.append(static_cast<AttachedPictureFrame*>(frame));
    return CoverOf(pictures, AttachedPictureFrame::FrontCover);
}

Tags ID3TagsOf(const TagLib::ID3v2::Tag& tag) { return {tag.properties(), CoverOf(tag)}; }

template <typename OggFile>
Tags OggTagsOf(TagLib::IOStream& stream)
{
    // false skips the audio properties, which no tag needs.
    OggFile file(&stream, false);
    TagLib::Ogg::XiphComment* comment = file.tag();
    return comment ? Tags{comment->properties(), CoverOf(comment->pictureList())} : Tags{};
}

Tags TagsOf(TagLib::IOStream& stream, int format)
{
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_AIFF: {
        TagLib::RIFF::AIFF::File file(&stream, false);
        return file.hasID3v2Tag() ? ID3TagsOf(*file.tag()) : Tags{};
    }
    case SF_FORMAT_FLAC: {
        TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        return {file.properties(), CoverOf(file.pictureList())};
    }
    case SF_FORMAT_OGG:
        return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS ? OggTagsOf<TagLib::Ogg::Opus::File>(stream)
                                                              : OggTagsOf<TagLib::Ogg::Vorbis::File>(stream);
    default: {
        // The "id3 " chunk holds more than LIST/INFO can: it wins where both name a field.
        TagLib::RIFF::WAV::File file(&stream, false);
        Tags tags = file.hasID3v2Tag() ? ID3TagsOf(*file.ID3v2Tag()) : Tags{};
        if (file.hasInfoTag())
            tags.fields.merge(file.InfoTag()->properties());
        return tags;
    }
    }
}

// The fields carried over, as ID3 names them: "n/total" where the total is a field of its own.
TagLib::PropertyMap CarriedFields(const TagLib::PropertyMap& fields)
{
    static const char* const Carried[] = {"TITLE",      "ARTIST", "ALBUM", "ALBUMARTIST", "TRACKNUMBER",
                                          "DISCNUMBER", "DATE",   "GENRE", "COMMENT"};
    TagLib::PropertyMap carried;
    // Empty lists are left out, so front() below has a value to take.
    for (const char* key : Carried)
        if (fields.contains(key) && !fields[key].isEmpty())
            carried.insert(key, fields[key]);
    // DESCRIPTION stands in only when no COMMENT was carried.
    if (!carried.contains("COMMENT") && fields.contains("DESCRIPTION") && !fields["DESCRIPTION"].isEmpty())
        carried.insert("COMMENT", fields["DESCRIPTION"]);
    // Number "3" with total "12" becomes "3/12"; a number that already holds a slash stays as it
    // is (find gives -1 when there is none). It takes replace, because insert would append to the
    // values already under the key.
    for (const auto& [number, total] : {std::pair{"TRACKNUMBER", "TRACKTOTAL"}, std::pair{"DISCNUMBER", "DISCTOTAL"}})
        if (carried.contains(number) && fields.contains(total) && !fields[total].isEmpty() &&
            carried[number].front().find("/") < 0)
            carried.replace(number, carried[number].front() + "/" + fields[total].front());
    return carried;
}

std::vector<unsigned char> RenderedId3(const Tags& tags)
{
    TagLib::ID3v2::Tag id3;
    id3.setProperties(CarriedFields(tags.fields));
    // CommentsFrame is not a TextIdentificationFrame, so each kind needs its own cast to have its
    // encoding set.
    for (TagLib::ID3v2::Frame* frame : id3.frameList()) {
        if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame))
            text->setTextEncoding(TagLib::String::UTF8);
        else if (auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame))
            comment->setTextEncoding(TagLib::String::UTF8);
    }
    if (tags.cover) {
        // addFrame passes ownership to id3, which deletes the picture with its other frames.
        auto* picture = new AttachedPictureFrame;
        picture->setTextEncoding(TagLib::String::UTF8);
        picture->setMimeType(tags.cover->mimeType);
        picture->setType(static_cast<AttachedPictureFrame::Type>(tags.cover->type));
        picture->setDescription(tags.cover->description);
        picture->setPicture(tags.cover->data);
        id3.addFrame(picture);
    }
    // With no field and no picture the result is empty rather than a tag without frames.
    if (id3.frameList().isEmpty())
        return {};
    // Version 2.4 is needed for the UTF-8 set above, which ID3v2.3 does not define.
    const TagLib::ByteVector bytes = id3.render(TagLib::ID3v2::v4);
    return {bytes.begin(), bytes.end()};
}

std::vector<unsigned char> RenderTag(int fd, int format)
{
    // The stream closes the descriptor.
    TagLib::FileStream stream(fd, true);
    // The file objects in TagsOf only borrow the stream, so it has to outlive them.
    return RenderedId3(TagsOf(stream, format));
}

} // namespace

// Exports a pointer to the function, not the function itself: a lookup yields the variable's
// address, which the caller dereferences once. The name has to match RenderTagSymbol.
extern "C" TRenderTag* const SonvaleRenderTag = &RenderTag;

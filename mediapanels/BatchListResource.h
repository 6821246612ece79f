#pragma once

// The picture strips of the batch lists' rows.
enum EBatchListBitmap : unsigned int
{
    // Two 16 x 15 pictures: a file of sound only, a file with video.
    IDB_MEDIA_FILE_STRIP = 11002,
    // Three 16 x 16 pictures: a picture of another kind, a GIF picture, a JPEG picture.
    IDB_PICTURE_FILE_STRIP = 11034,
};

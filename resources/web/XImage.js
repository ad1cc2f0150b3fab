/*
 * Web control page runtime: pictures. The entry's image (a panel picture
 * under "images/" or a file of the site) fills the box.
 */

var XImage = {
    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var picture = Xelement(obj, "_Image");
        if (!picture)
        {
            picture = document.createElement("img");
            picture.className = "XImagePicture";
            picture.alt = "";
            box.appendChild(picture);
        }
        picture.src = typeof e.image === "string" && e.image.length ? e.image : "styles/Image.png";
    },

    show: function() {}
};

XregisterObjectFamily(["Image"], XImage);
